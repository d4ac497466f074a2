/*
 * Checks how a world of objects is flattened into a SceneView: the meshes with their matrices and
 * culling flags, the light, fog and ambient settings, and the particles. The fixture owns a world
 * with one camera and a single view; a test adds objects, calls GatherScene and reads the view.
 * Some tests gather repeatedly into that same view, so whatever an earlier gather left behind has
 * to be replaced. Field loading from JSON is covered as well, through a small helper that goes by
 * reflection.
 */
#include "engine/graphics/scene_view.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/render_settings.h"

namespace dovo {
namespace {

// Satisfies the loader interface for data that names no other objects or templates. ResolveObject
// drops its callback without calling it, so a reference field loaded through this context would
// stay unresolved.
class NoReferences : public LoadContext {
public:
    void ResolveObject(const std::string&, std::function<std::string(GameObject&)>) override {}
    std::shared_ptr<const Template> FindTemplate(const std::string&) override { return nullptr; }
};

// Looks up each JSON key among the component's reflected fields and lets that field parse the
// value. ASSERT_NE needs a void function and returns from this helper alone, so the calling test
// carries on after an unknown key. Exceptions from a field's loader pass through to the caller.
void LoadFields(Component& component, const Json& data) {
    NoReferences ctx;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const FieldInfo* field = component.Type().FindField(it.key());
        ASSERT_NE(field, nullptr) << it.key();
        field->load(&component, it.value(), ctx);
    }
}

MeshRenderer& AddBox(World& world, const char* name, Vec3 position, Transform* parent = nullptr) {
    GameObject& go = world.CreateObject(name, parent);
    go.transform().SetLocalPosition(position);
    return *go.AddComponent<MeshRenderer>();
}

class SceneViewTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        GameObject& cam = world.CreateObject("Camera");
        camera = cam.AddComponent<Camera>();
    }
    World world;
    // Points into the world; it dangles once a test destroys the camera's object.
    Camera* camera = nullptr;
    SceneView view;
};

TEST_F(SceneViewTest, GathersWhatIsShownWithWorldMatrices) {
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalPosition({0, 0, 10});
    parent.transform().SetLocalScale({2, 2, 2});
    AddBox(world, "Child", {1, 0, 0}, &parent.transform());
    // The next lines cover three separate ways to be left out: the object is inactive, only the
    // component is disabled, or the object is active itself but sits under an inactive parent.
    AddBox(world, "Hidden", {0, 0, 5}).gameObject().SetActive(false);
    AddBox(world, "Disabled", {0, 0, 5}).SetEnabled(false);
    GameObject& off = world.CreateObject("OffParent");
    AddBox(world, "UnderHidden", {0, 0, 5}, &off.transform());
    off.SetActive(false);
    AddBox(world, "Behind", {0, 0, -20});

    GatherScene(world, 16.0f / 9, view);
    ASSERT_TRUE(view.hasCamera);
    // Of the five boxes, Child and Behind remain, in the order they were created.
    ASSERT_EQ(view.meshes.size(), 2u);
    const MeshDraw& child = view.meshes[0];
    // Column 3 of the matrix is the translation: (0, 0, 10) + 2 * (1, 0, 0) = (2, 0, 10). Column 0
    // is the x axis, whose length is the inherited scale of 2.
    EXPECT_EQ(Vec3(child.model[3]), Vec3(2, 0, 10));  // parent scale applies to the offset
    EXPECT_NEAR(glm::length(Vec3(child.model[0])), 2, 1e-5);
    EXPECT_TRUE(child.inView);
    // Depth is measured along the view axis, not as a distance: the straight line to (2, 0, 10)
    // would be about 10.2.
    EXPECT_NEAR(child.viewDepth, 10, 1e-4);
    EXPECT_FALSE(view.meshes[1].inView);  // behind the camera, kept for shadows
}

TEST_F(SceneViewTest, ViewCullingUsesTheScaledBounds) {
    // 30 m to the right at 10 m depth: outside a 60-degree view, unless it is huge.
    MeshRenderer& small = AddBox(world, "Small", {30, 0, 10});
    MeshRenderer& large = AddBox(world, "Large", {30, 0, 10});
    // A unit box scaled by 50 spans x from 5 to 55 and z from -15 to 35, so it reaches into the
    // view although its centre is as far outside as that of the small box.
    large.transform().SetLocalScale({50, 50, 50});
    GatherScene(world, 16.0f / 9, view);
    ASSERT_EQ(view.meshes.size(), 2u);
    EXPECT_FALSE(view.meshes[0].inView);
    EXPECT_TRUE(view.meshes[1].inView);
    (void)small;
}

TEST_F(SceneViewTest, LightAmbientAndFogComeFromTheScene) {
    GatherScene(world, 1, view);
    EXPECT_FALSE(view.hasLight);
    EXPECT_FALSE(view.fog);

    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({90, 0, 0});  // pointing straight down
    Light* light = sun.AddComponent<Light>();
    light->intensity = 0.8f;
    RenderSettings* settings = world.CreateObject("Settings").AddComponent<RenderSettings>();
    settings->fog = true;
    settings->fogDensity = 0.02f;
    settings->ambientLight = {0.1f, 0.2f, 0.3f, 1};

    GatherScene(world, 1, view);
    ASSERT_TRUE(view.hasLight);
    EXPECT_NEAR(view.lightDirection.y, -1, 1e-5);
    EXPECT_FLOAT_EQ(view.lightIntensity, 0.8f);
    EXPECT_TRUE(view.fog);
    EXPECT_FLOAT_EQ(view.fogDensity, 0.02f);
    EXPECT_EQ(view.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));

    // The view still holds the light from the previous gather, so this fails if GatherScene sets
    // hasLight without clearing it first.
    light->SetEnabled(false);
    GatherScene(world, 1, view);
    EXPECT_FALSE(view.hasLight);
}

TEST_F(SceneViewTest, ParticlesOfShownSystemsFadeOutAtTheEndOfTheirLives) {
    GameObject& sparks = world.CreateObject("Sparks");
    sparks.transform().SetPosition({1, 2, 3});
    auto* system = sparks.AddComponent<ParticleSystem>();
    // With no automatic emission and no speed, the particles are just the three emitted by hand,
    // and they stay at the emitter's position.
    system->playOnAwake = false;
    system->emissionRate = 0;
    system->lifetime = 1;
    system->startSpeed = 0;
    system->startSize = 0.3f;
    system->startColor = {1, 0.5f, 0, 1};
    system->Emit(3);
    GameObject& hidden = world.CreateObject("Hidden");
    // If the hidden system were gathered too, the view would hold 8 particles instead of 3.
    hidden.AddComponent<ParticleSystem>()->Emit(5);
    hidden.SetActive(false);
    GatherScene(world, 16.0f / 9, view);
    ASSERT_EQ(view.particles.size(), 3u);
    EXPECT_EQ(view.particles[0].position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(view.particles[0].size, 0.3f);
    EXPECT_EQ(view.particles[0].color, (Color{1, 0.5f, 0, 1}));

    for (int i = 0; i < 51; ++i) world.Step(1.0 / 60);  // 0.85 s: within the last quarter
    GatherScene(world, 16.0f / 9, view);
    ASSERT_EQ(view.particles.size(), 3u);
    // After 51 / 60 = 0.85 s of a 1 s life, 0.15 s remain. The fade covers the last 0.25 s, so
    // alpha is 0.15 / 0.25 = 0.6.
    EXPECT_NEAR(view.particles[0].color.a, 0.15f / 0.25f, 0.02f);
    system->SetEnabled(false);
    GatherScene(world, 16.0f / 9, view);
    EXPECT_TRUE(view.particles.empty());
}

TEST_F(SceneViewTest, NoCameraDrawsNothingButTheClearColour) {
    // The fixture's camera pointer must not be used after this.
    world.DestroyImmediate(camera->gameObject());
    AddBox(world, "Box", {0, 0, 5});
    GatherScene(world, 1, view);
    EXPECT_FALSE(view.hasCamera);
    // Meshes are gathered even without a camera, so an empty mesh list is not the sign of a
    // missing camera; hasCamera is.
    ASSERT_EQ(view.meshes.size(), 1u);
}

TEST_F(SceneViewTest, RenderersLoadFromDataAndOwnTheirMaterial) {
    MeshRenderer& a = AddBox(world, "A", {0, 0, 5});
    MeshRenderer& b = AddBox(world, "B", {0, 0, 5});
    const Json data = Json::parse(R"({"mesh": "Cylinder", "castShadows": false,
        "material": {"color": "#FF0000", "texture": "road", "tiling": [1, 8]}})");
    // Both renderers load the same data, so a material shared between them would show up below,
    // when the offset of one is changed.
    LoadFields(a, data);
    LoadFields(b, data);
    EXPECT_EQ(a.mesh, PrimitiveMesh::Cylinder);
    EXPECT_FALSE(a.castShadows);
    EXPECT_EQ(a.material().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(a.material().texture, "road");
    EXPECT_EQ(a.material().tiling, Vec2(1, 8));

    a.material().SetTextureOffset("_MainTex", {0, 0.25f});
    EXPECT_EQ(a.material().GetTextureOffset("_MainTex"), Vec2(0, 0.25f));
    EXPECT_EQ(b.material().GetTextureOffset("_MainTex"), Vec2(0, 0));  // b keeps its own

    a.material().SetTextureOffset("_BumpMap", {1, 1});  // no such property: ignored
    EXPECT_EQ(a.material().GetTextureOffset("_MainTex"), Vec2(0, 0.25f));

    GatherScene(world, 1, view);
    ASSERT_EQ(view.meshes.size(), 2u);
    // The draw entry points at the renderer's own material rather than a copy, so a gathered view
    // must not be used after its renderers are gone.
    EXPECT_EQ(view.meshes[0].material, &a.material());
    EXPECT_EQ(view.meshes[0].material->offset, Vec2(0, 0.25f));

    // An unknown enum name is an error thrown by the field's loader, not a silent fall back to a
    // default mesh.
    EXPECT_THROW(LoadFields(a, Json::parse(R"({"mesh": "Teapot"})")), FieldError);
}

}  // namespace
}  // namespace dovo
