/*
 * Fills a SceneView with what one picture needs: camera, main light, ambient light and fog, mesh
 * draws and particles. The camera comes first because its view volume sets the reach asked of
 * MeshIndex, whose rough candidates are then tested one by one with Frustum. Mesh draws point at
 * the renderers' own materials, so the view must not be used after those renderers are gone.
 */
#include "engine/graphics/scene_view.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

#include "engine/anim/particle_system.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_index.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_settings.h"

namespace dovo {
namespace {

struct Frustum {
    Mat4 view{1};
    float tanX = 1, tanY = 1, nearPlane = 0.3f, farPlane = 1000;
    float kx = std::sqrt(2.0f), ky = std::sqrt(2.0f);
    bool valid = false;

    // Sets the tangents and their divisors together, as Sees needs them to match. The divisor is
    // the length of the side plane's normal: a tangent of 0.75 gives 1.25.
    void SetAngles(float x, float y) {
        tanX = x;
        tanY = y;
        kx = std::sqrt(1 + tanX * tanX);
        ky = std::sqrt(1 + tanY * tanY);
    }
    // Conservative sphere test in view space (+z forward).
    bool Sees(const Vec3& centre, float radius, float& depth) const {
        const Vec3 c = Vec3(view * Vec4(centre, 1));
        // Written before any return, so a mesh kept although out of view has its depth too.
        depth = c.z;
        if (!valid) return true;
        if (c.z + radius < nearPlane || c.z - radius > farPlane) return false;
        // Distance from the side plane, with abs covering left and right at once. With tanX 1, a
        // centre at x 10 and z 4 is 6 / 1.414 = 4.24 m outside, so a radius of 5 is seen and one
        // of 4 is not.
        if ((std::abs(c.x) - c.z * tanX) / kx > radius) return false;
        if ((std::abs(c.y) - c.z * tanY) / ky > radius) return false;
        return true;
    }
};

// A particle fades out over the last part of its life instead of vanishing at once.
constexpr float kParticleFadeShare = 0.25f;

void AddParticles(const ParticleSystem& system, SceneView& out) {
    for (const Particle& p : system.particles()) {
        ParticleDraw draw;
        draw.position = p.position;
        draw.size = p.size;
        draw.color = p.color;
        const float left = p.lifetime - p.age;
        const float fade = p.lifetime * kParticleFadeShare;
        // With a lifetime of 2 the fade takes the last 0.5; at age 1.75 the alpha is halved. The
        // check on fade avoids dividing by zero, and max stops a particle past its lifetime from
        // getting negative alpha.
        if (fade > 0 && left < fade) draw.color.a *= std::max(left, 0.0f) / fade;
        out.particles.push_back(draw);
    }
}

}  // namespace

void GatherScene(World& world, float aspect, SceneView& out, float drawDistance,
                 float keepOutOfView) {
    // The caller's view is refilled, not replaced: without a camera or light their other fields
    // keep old values, so hasCamera and hasLight must be checked first.
    out.meshes.clear();
    out.particles.clear();
    out.hasCamera = false;
    Frustum frustum;
    if (const Camera* camera = Camera::Active(world)) {
        out.hasCamera = true;
        out.view = camera->ViewMatrix();
        out.projection = camera->ProjectionMatrix(aspect);
        out.eye = camera->transform().position();
        out.forward = camera->transform().forward();
        out.nearPlane = camera->nearClipPlane;
        out.farPlane = camera->farClipPlane;
        out.clearColor = camera->backgroundColor;
        frustum.view = out.view;
        // The diagonal of a symmetric perspective matrix holds the reciprocals of the half-angle
        // tangents.
        frustum.SetAngles(1 / out.projection[0][0], 1 / out.projection[1][1]);
        frustum.nearPlane = camera->nearClipPlane;
        // The draw distance can only shorten culling; the projection and out.farPlane keep the
        // camera's own far plane.
        frustum.farPlane =
            drawDistance > 0 ? std::min(camera->farClipPlane, drawDistance) : camera->farClipPlane;
        frustum.valid = true;
    } else {
        out.clearColor = Color{0, 0, 0, 1};
    }

    const Light* light = Light::Main(world);
    out.hasLight = light != nullptr;
    if (light) {
        out.lightDirection = glm::normalize(light->direction());
        out.lightColor = light->color;
        out.lightIntensity = light->intensity;
        out.lightShadows = light->shadows;
    }

    const RenderSettings defaults;
    const RenderSettings* settings = RenderSettings::Find(world);
    if (!settings) settings = &defaults;
    out.ambient = settings->ambientLight;
    out.fog = settings->fog;
    out.fogColor = settings->fogColor;
    // The fog formula squares the density, so a negative one would fog like a positive one; here
    // it means no fog.
    out.fogDensity = std::max(settings->fogDensity, 0.0f);

    // The view volume's far corners lie farther from the eye than its far plane. Without a
    // camera everything counts as in view, as nothing is drawn.
    const float reach =
        frustum.valid ? std::max(frustum.farPlane * std::sqrt(1 + frustum.tanX * frustum.tanX +
                                                              frustum.tanY * frustum.tanY),
                                 keepOutOfView)
                      : std::numeric_limits<float>::infinity();
    // With tangents 1 and 0.5 and a far plane of 1000, the corners lie 1000 * sqrt(2.25) = 1500 m
    // away.
    for (const MeshIndex::Entry* e : MeshIndex::Of(world).Collect(world, out.eye, reach)) {
        const MeshRenderer& renderer = *e->renderer;
        // The index lists disabled and inactive renderers too, so their state is read afresh for
        // each picture.
        if (!renderer.IsAlive() || !renderer.enabled() ||
            !renderer.gameObject().activeInHierarchy())
            continue;
        MeshDraw draw;
        draw.mesh = renderer.mesh;
        draw.model = e->model;
        draw.material = &renderer.material();
        draw.castShadows = renderer.castShadows;
        draw.receiveShadows = renderer.receiveShadows;
        // Uses the renderer's present mesh, as the entry's copy dates from when it settled.
        draw.radius = PrimitiveBoundingRadius(renderer.mesh) * e->scale;
        draw.inView = frustum.Sees(Vec3(draw.model[3]), draw.radius, draw.viewDepth);
        // Measured to the near side of the sphere: 50 m away with radius 5, a mesh stays at a
        // keepOutOfView of 45 and is dropped at 44.
        if (!draw.inView &&
            glm::length(Vec3(draw.model[3]) - out.eye) - draw.radius > keepOutOfView)
            continue;
        out.meshes.push_back(draw);
    }
    for (const ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>())
        if (system->enabled()) AddParticles(*system, out);
}

}  // namespace dovo
