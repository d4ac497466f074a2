/*
 * Generates the primitives' vertices and triangles and gives each kind's bounding radius. The
 * shape functions append vertices to a MeshBuilder, then pass the returned indices to Triangle
 * with a rough outward direction. That direction settles the winding, so corners may be listed
 * either way round. Take moves the finished mesh out and therefore comes last. The bounding radii
 * are constants worked out from the same sizes and must change with them.
 */
#include "engine/graphics/primitive_mesh.h"

#include <algorithm>
#include <cmath>

namespace dovo {
namespace {

constexpr float kTau = 6.28318530718f;

class MeshBuilder {
public:
    // Returns the new vertex's index. Indices are 16-bit, so a mesh can address at most 65536
    // vertices; beyond that the cast would wrap.
    std::uint16_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh_.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint16_t>(mesh_.vertices.size() - 1);
    }
    // Adds a triangle wound clockwise seen from `outward`; degenerate ones (at the poles of a
    // sphere) are dropped.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const Vec3& outward) {
        const auto& v = mesh_.vertices;
        const Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        // The squared length of the cross product is compared, so no square root is needed; a
        // triangle with two coinciding corners gives about zero.
        if (glm::dot(n, n) < 1e-12f) return;
        // Swapping two corners reverses the cross product. The plane's first triangle has edges
        // (10, 0, 0) and (10, 0, 10), whose cross product is (0, -100, 0); that opposes +y, so b
        // and c trade places.
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    // A flat quad around `centre`; u and v are half extents, laid out so that a texture reads
    // the right way round seen from outside (u to the right, v up).
    void Quad(const Vec3& centre, const Vec3& u, const Vec3& v, const Vec3& n) {
        // The four corners belong to this quad alone, so neighbouring faces of a box keep their
        // own flat normals and texture coordinates.
        const auto p0 = Vertex(centre - u - v, n, {0, 0});
        const auto p1 = Vertex(centre + u - v, n, {1, 0});
        const auto p2 = Vertex(centre + u + v, n, {1, 1});
        const auto p3 = Vertex(centre - u + v, n, {0, 1});
        Triangle(p0, p1, p2, n);
        Triangle(p0, p2, p3, n);
    }
    const Vec3& Position(std::uint16_t i) const { return mesh_.vertices[i].position; }
    MeshData Take() { return std::move(mesh_); }

private:
    MeshData mesh_;
};

MeshData Box() {
    MeshBuilder b;
    const Vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
    // Each face seen from outside: u to the viewer's right, v up (or towards +z on top).
    b.Quad(-z, x, y, -kForward);
    b.Quad(z, -x, y, kForward);
    b.Quad(x, z, y, kRight);
    b.Quad(-x, -z, y, -kRight);
    b.Quad(y, x, z, kUp);
    b.Quad(-y, x, -z, -kUp);
    return b.Take();
}

MeshData Plane() {
    MeshBuilder b;
    // Half extents of 5 make the 10 x 10 square.
    b.Quad({0, 0, 0}, {5, 0, 0}, {0, 0, 5}, kUp);
    return b.Take();
}

MeshData Sphere(int segments) {
    MeshBuilder b;
    // Integer division: 16 segments give 10 rings and 8 give 5. Three would give 1, which has only
    // the two poles, so at least 2 are kept.
    const int rings = std::max(2, segments * 5 / 8);
    for (int r = 0; r <= rings; ++r) {
        // Latitude runs from -90 degrees at r = 0 to +90 degrees at r = rings, so v rises from the
        // bottom pole to the top.
        const float lat = (static_cast<float>(r) / rings - 0.5f) * (kTau / 2);
        // The last column repeats the first one's positions with u = 1 instead of 0; sharing them
        // would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            const float lon = static_cast<float>(s) / segments * kTau;
            const Vec3 n{std::cos(lat) * std::sin(lon), std::sin(lat),
                         std::cos(lat) * std::cos(lon)};
            b.Vertex(n * 0.5f, n,
                     {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
    }
    // A row holds segments + 1 vertices because of the repeated column: with 16 segments, row 1
    // starts at index 17.
    auto at = [segments](int r, int s) {
        return static_cast<std::uint16_t>(r * (segments + 1) + s);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The sphere is centred on the origin, so the sum of two opposite corners points out
            // of the patch. In the rows touching the poles one triangle of each patch collapses
            // and Triangle drops it.
            const Vec3 outward = b.Position(at(r, s)) + b.Position(at(r + 1, s + 1));
            b.Triangle(at(r, s), at(r, s + 1), at(r + 1, s + 1), outward);
            b.Triangle(at(r, s), at(r + 1, s + 1), at(r + 1, s), outward);
        }
    return b.Take();
}

// A capped cylinder of radius 0.5 along `axis` from -halfLength to +halfLength. `side` and
// `across` span the cross-section. Caps map their texture flat; the side band either wraps
// the texture around (cylinder) or samples the rim of a disc texture (wheel: the tyre).
MeshData Cylinder(const Vec3& axis, const Vec3& side, const Vec3& across, float halfLength,
                  bool sideFromRim, int n) {
    MeshBuilder b;
    for (int i = 0; i < n; ++i) {
        const float a0 = static_cast<float>(i) / n * kTau;
        const float a1 = static_cast<float>(i + 1) / n * kTau;
        const Vec3 r0 = side * std::sin(a0) + across * std::cos(a0);
        const Vec3 r1 = side * std::sin(a1) + across * std::cos(a1);
        // Texture coordinates in the order of s0 to s3: u goes around the side, v from the -axis
        // end to the +axis end.
        Vec2 uv[4] = {{static_cast<float>(i) / n, 0},
                      {static_cast<float>(i + 1) / n, 0},
                      {static_cast<float>(i + 1) / n, 1},
                      {static_cast<float>(i) / n, 1}};
        if (sideFromRim) {
            // A radius of 0.48 stays just inside the disc's edge at 0.5. Both ends of the band get
            // the same point, so the texture does not vary across the width.
            const Vec2 rim0{0.5f + 0.48f * std::sin(a0), 0.5f + 0.48f * std::cos(a0)};
            const Vec2 rim1{0.5f + 0.48f * std::sin(a1), 0.5f + 0.48f * std::cos(a1)};
            uv[0] = uv[3] = rim0;
            uv[1] = uv[2] = rim1;
        }
        // The normals are radial, so adjoining segments agree along their shared edge and the side
        // shades as round, although the vertices are not shared.
        const auto s0 = b.Vertex(r0 * 0.5f - axis * halfLength, r0, uv[0]);
        const auto s1 = b.Vertex(r1 * 0.5f - axis * halfLength, r1, uv[1]);
        const auto s2 = b.Vertex(r1 * 0.5f + axis * halfLength, r1, uv[2]);
        const auto s3 = b.Vertex(r0 * 0.5f + axis * halfLength, r0, uv[3]);
        b.Triangle(s0, s1, s2, r0 + r1);
        b.Triangle(s0, s2, s3, r0 + r1);
    }
    for (float end : {-1.0f, 1.0f}) {
        const Vec3 normal = axis * end;
        // Caps need vertices of their own: their normals point along the axis, while those of the
        // side point outwards.
        const auto centre = b.Vertex(axis * (halfLength * end), normal, {0.5f, 0.5f});
        std::uint16_t first = 0, previous = 0;
        for (int i = 0; i <= n; ++i) {
            const float a = static_cast<float>(i % n) / n * kTau;
            const Vec3 r = side * std::sin(a) + across * std::cos(a);
            const Vec2 uv{0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)};
            // The last step reuses the first rim vertex, closing the fan without a gap. The step
            // at i = 0 only records that vertex, so n steps each add one triangle.
            const auto v = i == n ? first : b.Vertex(r * 0.5f + normal * halfLength, normal, uv);
            if (i == 0)
                first = v;
            else
                b.Triangle(centre, previous, v, normal);
            previous = v;
        }
    }
    return b.Take();
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh kind, int roundSegments) {
    // Fewer than three segments would enclose no volume.
    roundSegments = std::max(roundSegments, 3);
    switch (kind) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return Sphere(roundSegments);
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Cylinder:
            return Cylinder(kUp, kRight, kForward, 1.0f, false, roundSegments);
        case PrimitiveMesh::Wheel:
            return Cylinder(kRight, kUp, kForward, 0.5f, true, roundSegments);
    }
    // Reached only by a value outside the enumeration, which draws as a box.
    return Box();
}

// Distance from the origin to the farthest point, rounded up so that culling never cuts a corner:
// the box has sqrt(3) / 2 = 0.86603, the plane 5 * sqrt(2) = 7.07107, the cylinder sqrt(1 + 0.25)
// = 1.11803 and the wheel sqrt(0.5) = 0.70711.
float PrimitiveBoundingRadius(PrimitiveMesh kind) {
    switch (kind) {
        case PrimitiveMesh::Box:
            return 0.8661f;
        case PrimitiveMesh::Sphere:
            return 0.5f;
        case PrimitiveMesh::Plane:
            return 7.0711f;
        case PrimitiveMesh::Cylinder:
            return 1.1181f;
        case PrimitiveMesh::Wheel:
            return 0.7072f;
    }
    return 1;
}

}  // namespace dovo
