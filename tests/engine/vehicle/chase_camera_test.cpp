#include "engine/vehicle/chase_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/camera.h"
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

float Wrap(float deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}

// How far `p` is outside the axis-aligned box (negative: how deep inside).
float Outside(const Vec3& p, const Vec3& center, const Vec3& size) {
    const Vec3 d = glm::abs(p - center) - size * 0.5f;
    const float inside = std::min(std::max({d.x, d.y, d.z}), 0.0f);
    return glm::length(glm::max(d, Vec3(0))) + inside;
}

// The garbage truck's solid box, in its own frame, and the camera values the game gives it.
const Vec3 kTruckCenter{0, 2, 0}, kTruckSize{2.5f, 2.7f, 8.2f};

class ChaseCameraTest : public ::testing::Test {
protected:
    ChaseCameraTest() {
        car = &world.CreateObject("Car").transform();
        cam = world.CreateObject("Camera").AddComponent<dovo::ChaseCamera>();
        cam->target = car;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 60);
    }
    // Makes the car the garbage truck: its body and the camera the game sets for it.
    void BeTheTruck() {
        auto* body = car->gameObject().AddComponent<dovo::Rigidbody>();
        body->isKinematic = true;
        auto* box = car->gameObject().AddComponent<dovo::BoxCollider>();
        box->SetSize(kTruckSize);
        box->SetCenter(kTruckCenter);
        cam->distance = 20;
        cam->height = 3.72f;
        cam->pitch = 10;
    }
    dovo::GameObject& Wall(const char* name, const Vec3& center, const Vec3& size) {
        auto& wall = world.CreateObject(name);
        wall.transform().SetPosition(center);
        wall.AddComponent<dovo::BoxCollider>()->SetSize(size);
        return wall;
    }
    // Where `p` shows in a 1280x720 picture of the camera: inside it, in front of the camera.
    bool InView(const Vec3& p) {
        dovo::Camera* lens = cam->gameObject().GetComponent<dovo::Camera>();
        if (!lens) lens = cam->gameObject().AddComponent<dovo::Camera>();
        const Vec3 at = lens->WorldToScreenPoint(p, {1280, 720});
        return at.z > 0 && at.x >= 0 && at.x <= 1280 && at.y >= 0 && at.y <= 720;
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

// A drag holds the orbit for as long as the finger is down; after it lifts, the view glides
// back behind the vehicle, there within two seconds from anywhere.
TEST_F(ChaseCameraTest, TheOrbitHoldsWhileDraggedAndIsBackBehindTwoSecondsAfterTheRelease) {
    Frames(1);
    const struct { float dx, dy; } drags[] = {{90, 0}, {180, 0}, {-150, 45}, {30, -5}};
    for (const auto& d : drags) {
        SCOPED_TRACE(testing::Message() << d.dx << "," << d.dy);
        cam->Orbit(d.dx, d.dy);
        Frames(180);  // held still for three seconds
        EXPECT_NEAR(std::abs(cam->orbitX()), std::abs(d.dx), 0.5f);
        EXPECT_NEAR(cam->orbitY(), d.dy, 0.5f);
        cam->EndOrbit();
        Frames(20);  // within the delay
        EXPECT_NEAR(std::abs(cam->orbitX()), std::abs(d.dx), 0.5f);
        Frames(100);
        EXPECT_LT(std::abs(cam->orbitX()), 2.0f);
        EXPECT_LT(std::abs(cam->orbitY()), 1.0f);
        Frames(60);
        EXPECT_NEAR(cam->orbitX(), 0, 0.01f);
        ExpectNear(cam->transform().position(), {0, cam->height, -cam->distance}, 0.01f);
    }
}

// The button's press shows even with the camera at rest: the view dips in towards the
// vehicle and back out. From an orbit it jumps behind first.
TEST_F(ChaseCameraTest, SnapJumpsBehindAndNodsTheView) {
    Frames(1);
    const Vec3 rest = cam->transform().position();
    const Vec3 pivot{0, cam->height, 0};
    cam->Orbit(120, 30);
    Frames(60);
    cam->Snap();
    Frames(1);
    EXPECT_EQ(cam->orbitX(), 0);
    EXPECT_EQ(cam->orbitY(), 0);
    EXPECT_NEAR(cam->transform().position().x, 0, 1e-3f);
    Frames(60);
    ExpectNear(cam->transform().position(), rest);
    cam->Snap();  // already there
    float nearest = cam->distance;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        nearest = std::min(nearest, glm::length(cam->transform().position() - pivot));
        EXPECT_NEAR(cam->transform().heading(), 0, 1e-3f);
    }
    EXPECT_LT(nearest, 0.92f * cam->distance);
    Frames(1);
    ExpectNear(cam->transform().position(), rest);
}

TEST_F(ChaseCameraTest, FollowsThePlayersVehicleWhenGivenNoTarget) {
    cam->target.Reset();
    Frames(1);  // nothing to follow: stays put
    ExpectNear(cam->transform().position(), {0, 0, 0});
    auto& truck = world.CreateObject("Truck");
    truck.transform().SetPosition({0, 0, 100});
    truck.AddComponent<dovo::VehicleController>();
    Frames(1);
    ExpectNear(cam->transform().position(), {0, cam->height, 100 - cam->distance});
    // The marked vehicle wins; when the one followed goes, the camera finds the next.
    auto& rickshaw = world.CreateObject("Rickshaw");
    rickshaw.transform().SetPosition({0, 0, 200});
    auto* marked = rickshaw.AddComponent<dovo::VehicleController>();
    dovo::VehicleController::SetPlayer(world, marked);
    Frames(1);
    ExpectNear(cam->transform().position(), {0, cam->height, 200 - cam->distance});
    dovo::VehicleController::SetPlayer(world, nullptr);
    rickshaw.SetActive(false);
    Frames(1);
    ExpectNear(cam->transform().position(), {0, cam->height, 100 - cam->distance});
}

// Something between the vehicle and the camera's wanted spot pulls the camera in, in front of
// it, at once; when it goes, the camera eases back out. Triggers do not block it.
TEST_F(ChaseCameraTest, PullsInFrontOfWhatBlocksTheViewAndEasesBackOut) {
    cam->distance = 10;
    cam->height = 2;
    cam->pitch = 0;
    auto* own = car->gameObject().AddComponent<dovo::Rigidbody>();
    own->isKinematic = true;
    car->gameObject().AddComponent<dovo::BoxCollider>()->SetSize({2, 2, 4});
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
        thing.transform().SetPosition({0, 2, -7});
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
            EXPECT_GT(z, -6.5f + 0.2f);  // in front of the obstacle's near face, off it
            EXPECT_LT(cam->shownDistance(), 6.5f);
            EXPECT_EQ(cam->shownLift(), 0);  // room enough behind the car: no need to rise
        } else {
            EXPECT_NEAR(z, -10, 1e-3f);
        }
        thing.SetActive(false);
        Frames(1);
        EXPECT_LT(cam->shownDistance(), c.blocks ? 9.0f : 10.001f);  // eases, does not jump
        Frames(180);
        EXPECT_NEAR(cam->shownDistance(), 10, 1e-4f);
        world.Destroy(thing);
        Frames(1);
    }
}

// Whatever the orbit and whatever stands round the truck, the camera is never in a wall or
// in the truck's body, and the truck is in the picture.
TEST_F(ChaseCameraTest, NeverInsideASolidOrTheBodyAtAnyOrbitAngleAndTheTruckStaysInView) {
    BeTheTruck();
    cam->orbitSmoothing = 0;
    const Vec3 behindAt{0, 10, -5.4f}, behindSize{40, 20, 2};  // 0.3 m behind the rear
    const Vec3 besideAt{2.55f, 10, 0}, besideSize{2, 20, 40};  // 0.3 m off the right side
    const struct {
        const char* what;
        bool behind, beside;
    } scenes[] = {{"open street", false, false},
                  {"wall behind", true, false},
                  {"wall beside", false, true},
                  {"corner", true, true}};
    for (const auto& scene : scenes) {
        SCOPED_TRACE(scene.what);
        std::vector<dovo::GameObject*> walls;
        if (scene.behind) walls.push_back(&Wall("Behind", behindAt, behindSize));
        if (scene.beside) walls.push_back(&Wall("Beside", besideAt, besideSize));
        for (float dx = -180; dx < 180; dx += 45)
            for (float dy : {-5.0f, 0.0f, 25.0f, 50.0f}) {
                SCOPED_TRACE(testing::Message() << "orbit " << dx << "," << dy);
                cam->Orbit(Wrap(dx - cam->orbitX()), dy - cam->orbitY());
                for (int frames : {1, 20}) {
                    Frames(frames);
                    const Vec3 eye = cam->transform().position();
                    if (scene.behind) {
                        EXPECT_GT(Outside(eye, behindAt, behindSize), 0.1f);
                    }
                    if (scene.beside) {
                        EXPECT_GT(Outside(eye, besideAt, besideSize), 0.1f);
                    }
                    EXPECT_GT(Outside(eye, kTruckCenter, kTruckSize), 0.45f);
                    EXPECT_TRUE(InView(kTruckCenter))
                        << "eye " << eye.x << "," << eye.y << "," << eye.z;
                }
            }
        for (dovo::GameObject* wall : walls) world.Destroy(*wall);
        Frames(1);
    }
}

// Reversed up to a wall: no room behind, so the camera rises over the truck and looks down at
// it; when the wall goes it settles back to its place.
TEST_F(ChaseCameraTest, AWallRightBehindLiftsTheCameraOverTheTruckAndItSettlesBack) {
    BeTheTruck();
    auto& wall = Wall("Behind", {0, 10, -5.4f}, {40, 20, 2});
    Frames(2);
    const Vec3 eye = cam->transform().position();
    EXPECT_GT(cam->shownLift(), 0);
    EXPECT_GT(eye.z, -4.4f);                                      // in front of the wall
    EXPECT_GT(eye.y, kTruckCenter.y + kTruckSize.y / 2 + 0.45f);  // over the tank
    EXPECT_TRUE(InView(kTruckCenter));
    EXPECT_TRUE(InView({0, 0.5f, 3}));  // the cab's front wheels
    wall.SetActive(false);
    Frames(200);
    EXPECT_EQ(cam->shownLift(), 0);
    ExpectNear(cam->transform().position(), {0, cam->height, -cam->distance}, 0.01f);
}

// Driven against a wall, the car does not move: the camera comes in closer and keeps it in
// the picture; backing away, the car moves again and the camera goes back out.
TEST_F(ChaseCameraTest, ComesCloserWhileTheDrivenVehicleIsStuckAndBackOutWhenItMoves) {
    auto& ground = world.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<dovo::BoxCollider>()->SetSize({400, 1, 400});
    car->gameObject().AddComponent<dovo::Rigidbody>()->mass = 1500;
    auto* box = car->gameObject().AddComponent<dovo::BoxCollider>();
    box->SetSize({1.8f, 1.0f, 4.2f});
    box->SetCenter({0, 0.9f, 0});
    auto* vehicle = car->gameObject().AddComponent<dovo::VehicleController>();
    vehicle->playerControlled = false;
    Wall("Ahead", {0, 3, 3.6f}, {20, 6, 1});  // just off the bumper
    Frames(60);                               // settles on its springs
    EXPECT_NEAR(cam->shownDistance(), cam->distance, 0.01f);
    vehicle->SetInputs(1, 0, 0);
    Frames(30);  // pushing, but not yet long enough to count as stuck
    EXPECT_GT(cam->shownDistance(), 0.95f * cam->distance);
    Frames(150);
    EXPECT_LT(cam->shownDistance(), 0.6f * cam->distance);
    EXPECT_TRUE(InView(car->position() + Vec3(0, 0.9f, 0)));
    vehicle->SetInputs(-1, 0, 0);
    Frames(240);
    EXPECT_LT(vehicle->speed(), -3);
    EXPECT_NEAR(cam->shownDistance(), cam->distance, 0.05f);
}

}  // namespace