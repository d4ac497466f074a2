/*
 * Drives simulated vehicles over a flat road and checks how they accelerate, brake, steer,
 * reverse, freeze and ease keyboard input. Most tests spawn a vehicle, bring it up to speed and
 * hold inputs for a stretch of game time, sampling its state after each step. The limits are
 * mostly physical ranges rather than exact values, so tuning can change within them. The last
 * tests cover repeatability, the fields exposed to data and the engine hum's pitch.
 */
#include "engine/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_input.h"

namespace {

using dovo::Vec3;
using dovo::VehicleController;

// Brings a difference of headings into -180 to 180, so crossing north does not look like almost a
// full turn: from 359 to 2 is -357, which becomes 3.
float Wrap180(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

enum class Kind { Car, Rickshaw };

class Driving : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        // A city-sized road: large boxes must hold the wheels as well as small ones.
        auto& ground = world.CreateObject("Ground");
        // The box is 1 m thick and centred at -0.5, which puts the road surface at height 0.
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<dovo::BoxCollider>()->SetSize({4000, 1, 4000});
    }

    // Points `body` and `vehicle` at the new vehicle, so the helpers below act on the latest one
    // spawned. It comes back settled, after one second without input.
    VehicleController& Spawn(Kind kind = Kind::Car) {
        auto& go = world.CreateObject(kind == Kind::Car ? "Car" : "Rickshaw");
        body = go.AddComponent<dovo::Rigidbody>();
        auto* box = go.AddComponent<dovo::BoxCollider>();
        vehicle = go.AddComponent<VehicleController>();
        // Needed for SetInputs to have effect; a player-controlled vehicle ignores it and follows
        // the player's controls.
        vehicle->playerControlled = false;
        if (kind == Kind::Car) {
            body->mass = 1500;
            box->SetSize({1.8f, 1.0f, 4.2f});
            box->SetCenter({0, 0.9f, 0});
        } else {
            body->mass = 500;
            box->SetSize({1.4f, 1.2f, 3.0f});
            box->SetCenter({0, 1.0f, 0});
            vehicle->engineForce = 2500;
            vehicle->brakeForce = 6000;
            // Replaces the default four wheels with three: one steered wheel in front and two
            // driven ones behind, 0.7 m either side of the centre.
            vehicle->wheels.clear();
            dovo::VehicleWheel front;
            front.position = {0, 0.35f, 1.2f};
            front.radius = 0.35f;
            front.steer = true;
            vehicle->wheels.push_back(front);
            for (float x : {-0.7f, 0.7f}) {
                dovo::VehicleWheel rear;
                rear.position = {x, 0.35f, -0.9f};
                rear.radius = 0.35f;
                rear.drive = true;
                vehicle->wheels.push_back(rear);
            }
        }
        Run(0, 0, 0, 1);  // settle on its springs
        return *vehicle;
    }

    // Holds the inputs for `seconds` of game time; `each` sees every fixed step.
    void Run(float throttle, float steer, float brake, double seconds,
             const std::function<void()>& each = {}) {
        vehicle->SetInputs(throttle, steer, brake);
        // Adding 0.5 rounds to the nearest step, so a product just under a whole number does not
        // lose one. For 0.02 s the sum is about 1.5, which gives one step.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) {
            world.Step(0.02);
            if (each) each();
        }
    }
    // Gives up silently after 1000 steps, or 20 s. If it had to accelerate, full throttle is still
    // applied on return, until the next SetInputs.
    void ReachKmh(float kmh) {
        for (int i = 0; i < 1000 && vehicle->speedKmh() < kmh; ++i) Run(1, 0, 0, 0.02);
    }
    Vec3 position() const { return vehicle->transform().position(); }
    // The cosine of the lean: 1 when upright, 0 on its side, -1 on its roof.
    float uprightness() const { return glm::dot(vehicle->transform().up(), dovo::kUp); }

    // Owns the objects behind the two raw pointers below, which dangle once their vehicle is
    // destroyed, until the next Spawn.
    dovo::World world;
    dovo::Rigidbody* body = nullptr;
    VehicleController* vehicle = nullptr;
};

TEST_F(Driving, AcceleratesAlongItsHeadingThenBrakesHardAndStaysStopped) {
    Spawn();
    Run(1, 0, 0, 3);
    EXPECT_GT(vehicle->speedKmh(), 40);
    EXPECT_NEAR(position().x, 0, 0.2f);
    EXPECT_GT(position().z, 20);
    EXPECT_NEAR(Wrap180(vehicle->heading()), 0, 1);

    const Vec3 braking = position();
    Run(0, 0, 1, 3);
    EXPECT_LT(std::abs(vehicle->speedKmh()), 0.5f);
    // At 1 g, 25 m is enough to stop from about 80 km/h, since the distance is the speed squared
    // over twice the deceleration.
    EXPECT_LT(glm::length(position() - braking), 25);  // about 1 g from 50 km/h and more

    const Vec3 stopped = position();
    Run(0, 0, 0, 2);
    EXPECT_LT(glm::length(position() - stopped), 0.05f);
}

TEST_F(Driving, SteeringRightRaisesTheHeadingAndLeftLowersIt) {
    const struct {
        float steer;
        float sign;
    } cases[] = {{1, 1}, {-1, -1}, {0.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steer);
        Spawn();
        ReachKmh(30);
        const float before = vehicle->heading();
        Run(0.3f, c.steer, 0, 1);
        const float turned = Wrap180(vehicle->heading() - before);
        EXPECT_GT(turned * c.sign, 20);
        EXPECT_LT(turned * c.sign, 180);
        // Clears the spot at the origin, where the next case spawns its vehicle.
        world.DestroyImmediate(vehicle->gameObject());
    }
}

TEST_F(Driving, LettingGoRollsToAStop) {
    Spawn();
    ReachKmh(50);
    float last = vehicle->speedKmh();
    bool neverFaster = true;
    Run(0, 0, 0, 20, [&] {
        // Compares with the previous step, not the starting speed, so a brief speed-up anywhere in
        // the roll fails. The 0.05 km/h allows for small jitter.
        neverFaster = neverFaster && vehicle->speedKmh() <= last + 0.05f;
        last = vehicle->speedKmh();
    });
    EXPECT_TRUE(neverFaster);
    EXPECT_LT(std::abs(vehicle->speedKmh()), 0.5f);
}

TEST_F(Driving, FullLockAtFortyStaysOnItsWheels) {
    for (Kind kind : {Kind::Car, Kind::Rickshaw}) {
        SCOPED_TRACE(kind == Kind::Car ? "car" : "rickshaw");
        Spawn(kind);
        ReachKmh(40);
        float worst = 1, turned = 0, last = vehicle->heading();
        Run(0.5f, 1, 0, 8, [&] {
            worst = std::min(worst, uprightness());
            // Summing the wrapped change of each step lets the total pass 360, which a single
            // comparison of start and end headings could not show.
            turned += Wrap180(vehicle->heading() - last);
            last = vehicle->heading();
        });
        EXPECT_GT(worst, std::cos(glm::radians(10.0f)));  // never leans more than 10 degrees
        EXPECT_GT(turned, 360);                           // and really goes round
        EXPECT_GT(vehicle->speedKmh(), 15);
        world.DestroyImmediate(vehicle->gameObject());
    }
}

TEST_F(Driving, NegativeThrottleBrakesFirstThenReversesUpToItsLimit) {
    Spawn();
    ReachKmh(30);
    // Braking at full force, then reversing: the speed falls to about zero before it turns.
    float last = vehicle->speedKmh();
    bool smooth = true;
    double stoppedAfter = -1, t = 0;
    Run(-1, 0, 0, 10, [&] {
        t += 0.02;
        const float now = vehicle->speedKmh();
        // Each step may lose less than 1.5 km/h. That is about 0.42 m/s in 0.02 s, or roughly 2 g,
        // so a sudden halt or a jump into reverse fails.
        smooth = smooth && now <= last + 0.05f && last - now < 1.5f;
        // The -1 means not stopped yet, so only the first time below 0.5 km/h is kept; the later
        // reversing speeds are below it too.
        if (stoppedAfter < 0 && now < 0.5f) stoppedAfter = t;
        last = now;
    });
    EXPECT_TRUE(smooth);
    EXPECT_GT(stoppedAfter, 0.5);  // braking from 30 km/h takes a moment
    EXPECT_LT(stoppedAfter, 1.2);
    EXPECT_LT(vehicle->speedKmh(), -20);
    EXPECT_GT(vehicle->speedKmh(), -vehicle->reverseTopSpeed - 1);
    Run(1, 0, 0, 25);
    EXPECT_GT(vehicle->speedKmh(), vehicle->topSpeed - 3);
    EXPECT_LT(vehicle->speedKmh(), vehicle->topSpeed + 1);
}

TEST_F(Driving, FrozenVehicleHoldsStillUnderGravityAndThrottle) {
    Spawn();
    ReachKmh(40);
    body->SetKinematic(true);
    const Vec3 held = position();
    const float heading = vehicle->heading();
    Run(1, 1, 0, 2);
    // Exact equality is intended: full throttle and steer for two seconds must not shift a
    // kinematic vehicle at all.
    EXPECT_EQ(position(), held);
    EXPECT_EQ(vehicle->heading(), heading);
    EXPECT_EQ(vehicle->speed(), 0);

    body->SetKinematic(false);
    Run(0, 0, 0, 0.1);
    // The 40 km/h from before the freeze must not come back when the body is released.
    EXPECT_LT(std::abs(vehicle->speedKmh()), 1);  // released from rest
    Run(1, 0, 0, 2);
    EXPECT_GT(vehicle->speedKmh(), 15);
}

TEST_F(Driving, NothingMovesAtTimeScaleZero) {
    Spawn();
    ReachKmh(30);
    const Vec3 at = position();
    world.time().timeScale = 0;
    // ReachKmh left the throttle fully open, so only the time scale can be holding the vehicle
    // here.
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(position(), at);
    world.time().timeScale = 1;
    Run(1, 0, 0, 0.2);
    // At 30 km/h, 0.2 s covers about 1.7 m, while a start from rest would cover far less than 1 m.
    // This shows that the speed survived the pause.
    EXPECT_GT(glm::length(position() - at), 1);
}

TEST_F(Driving, WheelVisualsSteerAndSpin) {
    auto& car = world.CreateObject("Car");
    dovo::Transform* visuals[4];
    // Run and ReachKmh work through these members, so a vehicle built without Spawn has to set
    // them itself.
    body = car.AddComponent<dovo::Rigidbody>();
    body->mass = 1500;
    car.AddComponent<dovo::BoxCollider>()->SetCenter({0, 0.9f, 0});
    vehicle = car.AddComponent<VehicleController>();
    vehicle->playerControlled = false;
    for (int i = 0; i < 4; ++i) {
        auto& wheel = world.CreateObject("Wheel", &car.transform());
        wheel.transform().SetLocalPosition(vehicle->wheels[static_cast<std::size_t>(i)].position);
        visuals[i] = &wheel.transform();
        vehicle->wheels[static_cast<std::size_t>(i)].visual = visuals[i];
    }
    Run(0, 0, 0, 1);
    ReachKmh(20);
    Run(0, 1, 0, 0.3);
    const float carHeading = vehicle->heading();
    EXPECT_GT(vehicle->steerAngle(), 15);
    // Wheel 0 is steered and wheel 2 is not, so relative to the body the first turns by the steer
    // angle and the other stays straight.
    EXPECT_NEAR(Wrap180(visuals[0]->heading() - carHeading), vehicle->steerAngle(), 1);
    EXPECT_NEAR(Wrap180(visuals[2]->heading() - carHeading), 0, 1);
    // The wheels sit under the body, a radius above the road.
    EXPECT_NEAR(visuals[2]->position().y, 0.4f, 0.08f);
    const dovo::Quat before = visuals[2]->localRotation();
    Run(0, 0, 0, 0.1);
    // A quaternion and its negative are the same rotation, hence the absolute value. A result of 1
    // would mean no turn; 0.9999 corresponds to about 1.6 degrees.
    EXPECT_LT(std::abs(glm::dot(before, visuals[2]->localRotation())), 0.9999f);  // it rolled
}

TEST_F(Driving, PlayerControlledVehicleFollowsThePlayersControls) {
    Spawn();
    vehicle->playerControlled = true;
    vehicle->SetInputs(0, 0, 1);  // ignored: the player drives
    dovo::VehicleInput::Of(world).SetScripted(1, 0, 0);
    for (int i = 0; i < 100; ++i) world.Step(0.02);
    EXPECT_GT(vehicle->speedKmh(), 20);
    EXPECT_EQ(vehicle->inputs().throttle, 1);
}

// The keyboard's all-or-nothing steer comes in over a few steps, more slowly at speed, and goes
// back to the centre faster than it came; the gamepad's stick steers as it stands.
TEST_F(Driving, KeyboardSteeringEasesInByTheSpeedAndCentresFaster) {
    dovo::VehicleInput& player = dovo::VehicleInput::Of(world);
    // Fixed steps until the applied steer reaches `target` (at most 2 s).
    auto stepsTo = [&](float target) {
        int n = 0;
        // The exact comparison works only if the easing lands precisely on the target instead of
        // creeping towards it. If it never arrives, the result is 100.
        while (n < 100 && vehicle->inputs().steer != target) {
            world.Step(0.02);
            ++n;
        }
        return n;
    };
    struct Ease {
        int in = 0, out = 0;
        float halfway = 0;  // the steer after 0.1 s of the key
    };
    auto ease = [&](float kmh) {
        Spawn();
        vehicle->playerControlled = true;
        // At a target of 0 the accelerator stays up and the loop below does not run, so the
        // steering is measured at rest. Otherwise the key remains down while steering.
        player.SetKey(dovo::DriveKey::Accelerate, kmh > 0);
        for (int i = 0; i < 1000 && vehicle->speedKmh() < kmh; ++i) world.Step(0.02);
        Ease e;
        player.SetKey(dovo::DriveKey::Right, true);
        for (int i = 0; i < 5; ++i) world.Step(0.02);
        e.halfway = vehicle->inputs().steer;
        // The five steps already taken count too, so reaching full lock within them would give 5.
        e.in = 5 + stepsTo(1);
        player.SetKey(dovo::DriveKey::Right, false);
        e.out = stepsTo(0);
        // Without this the accelerator would still be down when the next measurement begins.
        player.ReleaseAll();
        return e;
    };
    // The two run in this order, the one at rest finishing before the fast one starts. Results are
    // in steps of 0.02 s, so the limit of 15 below is 0.3 s and 25 is 0.5 s.
    const Ease still = ease(0), fast = ease(60);
    EXPECT_GT(still.halfway, 0.2f);  // never full lock at once
    EXPECT_LT(still.halfway, 1);
    EXPECT_LT(fast.halfway, still.halfway);
    EXPECT_LE(still.in, 15);           // a crawl turns in quickly...
    EXPECT_GT(fast.in, still.in + 4);  // ...the same truck at speed slowly
    EXPECT_LT(still.out, still.in);
    EXPECT_LT(fast.out, fast.in);
    EXPECT_LE(fast.out, 25);

    dovo::GamepadState pad;
    pad.steer = 1;
    player.SetGamepad(pad);
    world.Step(0.02);
    EXPECT_EQ(vehicle->inputs().steer, 1);  // the stick is the player's own easing
    // The pad still reports full right, so reaching -0.5 in one step shows that scripted controls
    // take precedence and are not eased.
    player.SetScripted(0, -0.5f, 0);
    world.Step(0.02);
    EXPECT_EQ(vehicle->inputs().steer, -0.5f);
}

// The same drive in two fresh worlds ends in exactly the same place: scripted play relies on it.
TEST(DrivingDeterminism, TheSameDriveEndsExactlyTheSame) {
    dovo::Log::Get().SetEcho(false);
    auto drive = [] {
        // A new world for each call means that nothing simulated in the first drive can carry over
        // into the second.
        dovo::World world;
        auto& ground = world.CreateObject("Ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<dovo::BoxCollider>()->SetSize({500, 1, 500});
        auto& car = world.CreateObject("Car");
        car.AddComponent<dovo::Rigidbody>()->mass = 1500;
        car.AddComponent<dovo::BoxCollider>()->SetCenter({0, 0.9f, 0});
        auto* v = car.AddComponent<VehicleController>();
        v->playerControlled = false;
        const float plan[][3] = {{1, 0, 0}, {0.5f, 1, 0}, {1, -0.4f, 0}, {-1, 0, 0}, {0, 0, 1}};
        for (const auto& p : plan) {
            v->SetInputs(p[0], p[1], p[2]);
            for (int i = 0; i < 100; ++i) world.Step(1.0 / 60);
        }
        return std::pair{car.transform().position(), car.transform().rotation()};
    };
    const auto a = drive();
    const auto b = drive();
    // Compared without tolerance, because a tiny difference would grow over a longer drive.
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    // Two vehicles that never moved would also match, so this makes sure the drive really went
    // somewhere.
    EXPECT_GT(glm::length(a.first), 10);
}

TEST(VehicleRegistry, VehicleIsConfigurableFromData) {
    const dovo::TypeInfo* type = dovo::Registry::Get().Find("VehicleController");
    ASSERT_NE(type, nullptr);
    for (const char* f : {"wheels", "engineForce", "brakeForce", "maxSteerAngle", "topSpeed",
                          "reverseTopSpeed", "suspensionRestLength", "suspensionStiffness",
                          "antiRoll", "centerOfMassHeight", "playerControlled"})
        EXPECT_NE(type->FindField(f), nullptr) << f;
    VehicleController defaults;
    const dovo::FieldValue wheels =
        type->FindField("wheels")->get(static_cast<const dovo::Component*>(&defaults));
    const auto& list = std::get<dovo::FieldList>(wheels.value);
    // Has to be an assertion that stops the test, since the next line indexes the first element.
    ASSERT_EQ(list.size(), 4u);
    const auto& first = std::get<dovo::FieldStruct>(list[0].value);
    std::vector<std::string> names;
    for (const auto& [name, value] : first) names.push_back(name);
    // The order is checked as well as the names, because the vectors are compared element by
    // element.
    EXPECT_EQ(names, (std::vector<std::string>{"position", "radius", "steer", "drive", "visual"}));
}

// The expected values fit 0.8 plus the share of top speed, capped at 1: 45 of 90 gives 0.8 + 0.5 =
// 1.3. Reversing counts by its absolute speed, and a top speed of 0 must give the idle pitch
// rather than a division by zero.
TEST(EngineHumPitch, RisesWithSpeedUpToTopSpeed) {
    struct Case {
        float kmh, top, pitch;
    };
    const Case cases[] = {{0, 90, 0.8f},   {45, 90, 1.3f},  {90, 90, 1.8f},
                          {200, 90, 1.8f}, {-45, 90, 1.3f}, {30, 0, 0.8f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(dovo::EngineHumPitch(c.kmh, c.top), c.pitch) << c.kmh;
}

}  // namespace
