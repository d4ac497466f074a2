#include "engine/graphics/camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace dovo {
namespace {

Camera& AddCamera(World& world, const char* name, bool active = true) {
    GameObject& go = world.CreateObject(name);
    go.SetActive(active);
    return *go.AddComponent<Camera>();
}

TEST(Camera, TheCameraShownLastDraws) {
    World world;
    EXPECT_EQ(Camera::Active(world), nullptr);
    Camera& chase = AddCamera(world, "Chase");
    Camera& pickup = AddCamera(world, "Pickup", false);
    EXPECT_EQ(Camera::Active(world), &chase);

    pickup.gameObject().SetActive(true);  // the pickup camera takes over while shown
    EXPECT_EQ(Camera::Active(world), &pickup);
    pickup.gameObject().SetActive(false);
    EXPECT_EQ(Camera::Active(world), &chase);

    pickup.gameObject().SetActive(true);
    chase.gameObject().SetActive(false);
    chase.gameObject().SetActive(true);  // shown again: newest wins
    EXPECT_EQ(Camera::Active(world), &chase);

    chase.SetEnabled(false);  // a disabled camera never draws
    EXPECT_EQ(Camera::Active(world), &pickup);
    chase.SetEnabled(true);
    EXPECT_EQ(Camera::Active(world), &chase);

    world.DestroyImmediate(chase.gameObject());
    EXPECT_EQ(Camera::Active(world), &pickup);
}

TEST(Camera, CameraUnderAnInactiveParentDoesNotDraw) {
    World world;
    Camera& main = AddCamera(world, "Main");
    GameObject& level = world.CreateObject("Level");
    GameObject& cutscene = world.CreateObject("CutsceneCamera", &level.transform());
    Camera* cut = cutscene.AddComponent<Camera>();
    EXPECT_EQ(Camera::Active(world), cut);
    level.SetActive(false);
    EXPECT_EQ(Camera::Active(world), &main);
    level.SetActive(true);  // the child is shown again with its parent
    EXPECT_EQ(Camera::Active(world), cut);
}

// Left-handed view: looking along +z, +x is to the right and +y up on screen.
TEST(Camera, ScreenPointsFollowTheLeftHandedConvention) {
    World world;
    Camera& camera = AddCamera(world, "Camera");
    const Vec2 screen{1280, 720};
    const Vec3 centre = camera.WorldToScreenPoint({0, 0, 10}, screen);
    EXPECT_NEAR(centre.x, 640, 1e-2);
    EXPECT_NEAR(centre.y, 360, 1e-2);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    EXPECT_GT(camera.WorldToScreenPoint({2, 0, 10}, screen).x, 700);
    EXPECT_LT(camera.WorldToScreenPoint({0, 2, 10}, screen).y, 300);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}, screen).z, 0);  // behind

    // Turned to heading 90 the camera looks along +x; then +z is on its left.
    camera.transform().SetHeading(90);
    camera.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(camera.WorldToScreenPoint({10, 0, 0}, screen).x, 640, 1e-2);
    EXPECT_LT(camera.WorldToScreenPoint({10, 0, 2}, screen).x, 600);

    // The picture's top edge at the vertical field of view.
    camera.transform().SetHeading(0);
    camera.fieldOfView = 90;
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 10, 10}, screen).y, 0, 1e-2);
}

}  // namespace
}  // namespace dovo
