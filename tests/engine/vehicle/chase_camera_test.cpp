/*
 * Checks a camera that sits behind and above a target, swings round as it turns, can be orbited by
 * drags and is pulled in by obstacles. The camera does its work during world steps, so each test
 * changes something, runs some frames and then reads the camera's transform. The first frame with
 * a target places the camera outright, and later turns are eased. With no target set, it follows
 * the vehicle that VehicleController gives as the player's.
 */
#include "engine/vehicle/chase_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/vehicle/vehicle_controller.h"

namespace {

using dovo::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class ChaseCameraTest : public ::testing::Test {
protected:
    ChaseCameraTest() {
        car = &world.CreateObject("Car").transform();
        cam = world.CreateObject("Camera").AddComponent<dovo::ChaseCamera>();
        cam->target = car;
    }
    void Frames(int n) {
        // Fixed steps of 1/60 s, so 60 frames are one second and the easing comes out the same on
        // every run.
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
    }
    dovo::World world;
    dovo::Transform* car;
    dovo::ChaseCamera* cam;
};

TEST_F(ChaseCameraTest, SitsBehindAndAboveLookingDownByThePitch) {
    // The values the gameplay sets for one of its vehicles.
    cam->distance = 14.52f;
    cam->height = 4.57f;
    cam->pitch = 16.1f;
    car->SetPositionAndRotation({10, 0, 5}, dovo::QuatFromHeading(90));
    Frames(1);
    // Heading 90 faces +x, so behind is -x: 10 - 14.52 = -4.52, while z stays at the car's 5.
    ExpectNear(cam->transform().position(), {10 - 14.52f, 4.57f, 5});
    EXPECT_NEAR(cam->transform().heading(), 90, 1e-3f);
    const Vec3 look = cam->transform().forward();
    // The forward vector has length 1 and its y is minus the sine of the downward angle, so asin
    // gives the pitch back.
    EXPECT_NEAR(glm::degrees(std::asin(-look.y)), 16.1f, 1e-3f);
}

TEST_F(ChaseCameraTest, SwingsRoundBehindATurningTarget) {
    // Settles the camera behind heading 0 first; without this frame the turn would be part of the
    // first placement and not be eased.
    Frames(1);
    car->SetHeading(90);
    Frames(1);
    const float early = cam->transform().heading();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 45);
    // Three seconds, enough for the swing to finish.
    Frames(180);
    EXPECT_NEAR(cam->transform().heading(), 90, 0.1f);
    ExpectNear(cam->transform().position(), {-cam->distance, cam->height, 0}, 0.05f);
}

TEST_F(ChaseCameraTest, VerticalOrbitStaysWithinItsLimits) {
    cam->orbitSmoothing = 1;
    cam->minOrbitY = -5;
    cam->maxOrbitY = 50;
    Frames(1);
    const struct {
        float dy;
        float orbit;
    } drags[] = {{30, 30}, {100, 50}, {-200, -5}, {7, 2}};
    for (const auto& d : drags) {
        SCOPED_TRACE(d.dy);
        cam->Orbit(0, d.dy);
        Frames(120);
        EXPECT_NEAR(cam->orbitY(), d.orbit, 1e-3f);
        const float above = cam->transform().position().y - cam->height;
        // The orbit lifts the camera on a circle about the target: at 30 degrees it gains half the
        // distance.
        EXPECT_NEAR(above, cam->distance * std::sin(glm::radians(d.orbit)), 1e-2f);
    }
    // Narrowing the limits pulls the orbit in.
    cam->minOrbitY = 10;
    // The orbit stood at 2, below the new minimum, and rises to it with no further drag.
    Frames(120);
    EXPECT_NEAR(cam->orbitY(), 10, 1e-3f);
}

TEST_F(ChaseCameraTest, OrbitSmoothingEasesTheViewAndZeroIsInstant) {
    Frames(1);
    cam->orbitSmoothing = 1;
    cam->Orbit(0, 40);
    Frames(1);
    // One frame covers part of the 40 degrees, neither none nor most of it.
    EXPECT_GT(cam->orbitY(), 1);
    EXPECT_LT(cam->orbitY(), 20);
    Frames(60);
    EXPECT_NEAR(cam->orbitY(), 40, 0.01f);

    cam->orbitSmoothing = 0;
    cam->Orbit(0, -40);
    Frames(1);
    // 40 - 40 is exactly 0, and with no smoothing one frame has to arrive there.
    EXPECT_EQ(cam->orbitY(), 0);
}

TEST_F(ChaseCameraTest, SidewaysOrbitEasesBackBehindAfterTheDrag) {
    cam->orbitReturnDelay = 1;
    Frames(1);
    cam->Orbit(90, 0);
    // 45 frames are 0.75 s of the 1 s delay; the 300 after them leave over four seconds for the
    // return.
    Frames(45);  // well inside the delay
    EXPECT_NEAR(cam->orbitX(), 90, 0.5f);
    Frames(300);
    EXPECT_NEAR(cam->orbitX(), 0, 0.5f);
}

TEST_F(ChaseCameraTest, FollowsThePlayersVehicleWhenGivenNoTarget) {
    cam->target.Reset();
    Frames(1);  // nothing to follow: stays put
    ExpectNear(cam->transform().position(), {0, 0, 0});
    auto& truck = world.CreateObject("Truck");
    truck.transform().SetPosition({0, 0, 100});
    truck.AddComponent<dovo::VehicleController>();
    Frames(1);
    // A vehicle found late is taken up at once, with no easing from the old spot.
    ExpectNear(cam->transform().position(), {0, cam->height, 100 - cam->distance});
    // The marked vehicle wins; when the one followed goes, the camera finds the next.
    auto& rickshaw = world.CreateObject("Rickshaw");
    rickshaw.transform().SetPosition({0, 0, 200});
    auto* marked = rickshaw.AddComponent<dovo::VehicleController>();
    dovo::VehicleController::SetPlayer(marked);
    Frames(1);
    ExpectNear(cam->transform().position(), {0, cam->height, 200 - cam->distance});
    dovo::VehicleController::SetPlayer(nullptr);
    // With the mark cleared and this one inactive, the truck is the only vehicle left to follow.
    rickshaw.SetActive(false);
    Frames(1);
    ExpectNear(cam->transform().position(), {0, cam->height, 100 - cam->distance});
}

// Something between the vehicle and the camera's wanted spot pulls the camera in, in front of
// it, at once; when it goes, the camera eases back out. What may not block: triggers, and the
// vehicle's own body (the camera looks over it all the time).
TEST_F(ChaseCameraTest, PullsInFrontOfWhatBlocksTheViewAndEasesBackOut) {
    cam->distance = 10;
    cam->height = 2;
    cam->pitch = 0;
    auto* own = car->gameObject().AddComponent<dovo::Rigidbody>();
    own->isKinematic = true;
    // 20 units long, so it reaches back to z -10, as far as the camera wants to sit.
    car->gameObject().AddComponent<dovo::BoxCollider>()->SetSize({2, 3, 20});  // a long truck
    const struct {
        const char* what;
        bool trigger;
        bool sphere;
        bool blocks;
    } cases[] = {
        {"wall", false, false, true},
        {"tree", false, true, true},
        {"trigger zone", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& thing = world.CreateObject(c.what);
        // Between the car and the wanted z of -10. The box is 1 deep, so its near face is at -5.5;
        // the sphere of radius 1 reaches -5.
        thing.transform().SetPosition({0, 2, -6});
        if (c.sphere) {
            thing.AddComponent<dovo::SphereCollider>()->SetRadius(1);
        } else {
            auto* box = thing.AddComponent<dovo::BoxCollider>();
            box->SetSize({8, 6, 1});
            box->SetTrigger(c.trigger);
        }
        Frames(2);
        const float z = cam->transform().position().z;
        if (c.blocks) {
            EXPECT_GT(z, -5.5f + 0.2f);  // in front of the obstacle's near face, off it
            EXPECT_LT(cam->shownDistance(), 5.5f);
        } else {
            EXPECT_NEAR(z, -10, 1e-3f);
        }
        thing.SetActive(false);
        Frames(1);
        // After a block the distance starts below 5.5, so under 9 after one frame means it did not
        // jump to 10.
        EXPECT_LT(cam->shownDistance(), c.blocks ? 9.0f : 10.001f);  // eases, does not jump
        Frames(180);
        EXPECT_NEAR(cam->shownDistance(), 10, 1e-4f);
        // Removed before the next row, which needs a clear view and a camera back at its full
        // distance.
        world.Destroy(thing);
        Frames(1);
    }
}

}  // namespace
