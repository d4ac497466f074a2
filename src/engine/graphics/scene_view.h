#pragma once
// What the renderer needs of a world for one picture, gathered headless: the active camera,
// the main light, ambient and fog, every mesh to draw and every particle. The frontend turns
// this into GL calls; tests and benchmarks can read it without a window.
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/material.h"
#include "engine/graphics/primitive_mesh.h"

namespace dovo {

class World;

struct MeshDraw {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Mat4 model{1};                       // object to world
    const Material* material = nullptr;  // the renderer's own; valid until the world changes
    bool castShadows = true;
    bool receiveShadows = true;
    float radius = 1;     // world bounding sphere about the object's origin
    bool inView = true;   // inside the camera's view volume
    float viewDepth = 0;  // distance along the camera's forward
};

/// One camera-facing particle quad.
struct ParticleDraw {
    Vec3 position{0, 0, 0};
    float size = 1;      // metres, edge length
    float rotation = 0;  // degrees about the view axis
    Color color = Color::White();
};

struct SceneView {
    bool hasCamera = false;  // false: nothing to draw but the clear colour
    Mat4 view{1};
    Mat4 projection{1};
    Vec3 eye{0, 0, 0};
    Vec3 forward{0, 0, 1};
    float nearPlane = 0.3f;
    float farPlane = 1000;
    Color clearColor{0, 0, 0, 1};

    bool hasLight = false;
    Vec3 lightDirection{0, -1, 0};  // where the light travels
    Color lightColor = Color::White();
    float lightIntensity = 1;
    bool lightShadows = false;

    Color ambient{0.42f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.62f, 0.72f, 0.82f, 1};
    float fogDensity = 0;

    std::vector<MeshDraw> meshes;  // hierarchy order
    std::vector<ParticleDraw> particles;
};

/// Fills `out` from `world` for a picture of aspect `aspect` (width / height); reuses the
/// vectors' storage. Meshes of inactive objects and disabled renderers are left out; meshes
/// outside the view stay in with inView false (they may cast shadows) when they reach within
/// `keepOutOfView` metres of the eye. Particles are those of the enabled particle systems on
/// active objects, fading out over the last quarter of their lives. A `drawDistance` above 0
/// (metres) nearer than the camera's far plane marks the meshes beyond it as out of view, as
/// the quality level asks. The world's mesh index (engine/graphics/mesh_index.h) finds the
/// meshes within reach without a walk of the whole world.
void GatherScene(World& world, float aspect, SceneView& out, float drawDistance = 0,
                 float keepOutOfView = std::numeric_limits<float>::infinity());

}  // namespace dovo
