// A new player's first levels open with the way in view: once OK is pressed and the chase camera
// is behind the vehicle, the nearest open point stands in the picture, nothing solid between it
// and the camera, and the edge arrow has nothing to point at.
#include <gtest/gtest.h>

#include <string>

#include "engine/graphics/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "gameplay/open_zones.h"
#include "gameplay_run.h"

namespace {

using dovo::Vec3;

class FirstLevels : public GameplayTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstLevels, OpenWithTheirFirstPointInView) {
    const int level = GetParam();
    GameplayRun run(dir_, "", 30);
    run.StartLevel(level, 0);
    // Past the opening flight, if any, and the description.
    run.Do(
        "wait-until 1200 DovovOzuzuGameManager.OkButton == active\n"
        "press DovovOzuzuGameManager.OK\nwait 1");

    const dovo::GameObject* vehicle = run.manager().SelectedVehicleObject();
    ASSERT_NE(vehicle, nullptr);
    const game::OpenZone next = game::NearestOpenZone(run.world(), vehicle->transform().position());
    ASSERT_NE(next.zone, nullptr);
    EXPECT_LT(next.distance, 80) << "the first point is too far to make out";

    const dovo::Camera* camera = dovo::Camera::Active(run.world());
    ASSERT_NE(camera, nullptr);
    const Vec3 aim = next.zone->transform().position() + Vec3(0, 2, 0);
    const dovo::Vec2 screen = dovo::Canvas::ScreenSize(run.world());
    const Vec3 seen = camera->WorldToScreenPoint(aim, screen);
    EXPECT_GT(seen.z, 0) << "behind the camera";
    EXPECT_GT(seen.x, 0.1f * screen.x);
    EXPECT_LT(seen.x, 0.9f * screen.x);
    EXPECT_GT(seen.y, 0.1f * screen.y);
    EXPECT_LT(seen.y, 0.9f * screen.y);

    // Nothing solid hides it (the vehicle may: its beacon stands high above it).
    const Vec3 eye = camera->transform().position();
    dovo::RaycastHit hit;
    const bool hidden = dovo::PhysicsWorld::Of(run.world())
                            .Raycast(eye, aim - eye, glm::length(aim - eye), hit,
                                     vehicle->GetComponent<dovo::Rigidbody>());
    EXPECT_FALSE(hidden) << "hidden by " << (hidden ? hit.collider->transform().Path() : "");
    EXPECT_EQ(run.Q("NextPointArrow.pointer.self-active"), "inactive");
}

INSTANTIATE_TEST_SUITE_P(Level, FirstLevels, ::testing::Values(1, 2, 3));

}  // namespace
