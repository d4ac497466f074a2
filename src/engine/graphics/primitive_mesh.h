#pragma once
// The meshes every renderer draws: primitives generated in code, so no model files are needed.
// Sizes follow the common engines' primitives, so scene data can be written the usual way:
//   Box       1 x 1 x 1, centred on the origin;
//   Sphere    diameter 1, centred;
//   Cylinder  diameter 1, height 2 along y (y from -1 to 1), capped;
//   Plane     10 x 10 on the xz plane, facing +y;
//   Wheel     diameter 1, width 1 along x (the axle), capped; scale x for the tyre width.
// Triangles are wound clockwise seen from outside: cross(b - a, c - a) points out of the
// surface (the renderer culls the other side).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace dovo {

enum class PrimitiveMesh { Box, Cylinder, Sphere, Plane, Wheel };
inline constexpr int kPrimitiveMeshCount = 5;

struct MeshVertex {
    Vec3 position;
    Vec3 normal;  // unit length
    Vec2 uv;      // 0..1 across each face; the material's tiling and offset apply on top
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
};

/// Segments around the round primitives (sphere, cylinder, wheel) as drawn up close.
inline constexpr int kRoundSegments = 16;

/// The vertices and triangles of `kind` in object units (see the table above); the round ones
/// with `roundSegments` around (at least 3), for fewer triangles where they are small on
/// screen. The sphere has five rings from pole to pole for every eight segments.
MeshData BuildPrimitiveMesh(PrimitiveMesh kind, int roundSegments = kRoundSegments);
/// Radius of a sphere about the object origin that holds the whole primitive.
float PrimitiveBoundingRadius(PrimitiveMesh kind);

}  // namespace dovo
