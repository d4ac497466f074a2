/*
 * Tests the scripted commands that move, drive and describe the player's vehicle, and the number
 * format used in their output. The fixture builds weightless vehicles and trigger zones in an
 * otherwise empty world, so positions can be compared exactly. Commands take the world, find the
 * vehicle themselves and report failure through a bool and an error string.
 */
#include "engine/vehicle/vehicle_automation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"

namespace {

// Shared by all EntryCounter instances, so SetUp must zero it before each test.
int g_entered = 0;

class EntryCounter : public dovo::Behaviour {
    DOVO_COMPONENT(EntryCounter)
    void OnTriggerEnter(dovo::Collider&) override { ++g_entered; }
};

}  // namespace

// The unnamed namespace is closed around this line so that the macro expands at global scope;
// EntryCounter can still be named here because it is in the same source file.
DOVO_REFLECT(EntryCounter, type) { type.Base<dovo::Behaviour>(); }

namespace {

namespace va = dovo::vehicle_automation;
using dovo::Vec3;

class Scripted : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        g_entered = 0;
    }
    dovo::VehicleController& Vehicle(const std::string& name, Vec3 at) {
        auto& go = world.CreateObject(name);
        go.transform().SetPosition(at);
        auto* rb = go.AddComponent<dovo::Rigidbody>();
        rb->mass = 1500;
        // There is no ground in these tests, so with gravity on the vehicle would fall during Step
        // and the exact height checks would fail.
        rb->useGravity = false;
        go.AddComponent<dovo::BoxCollider>()->SetSize({2, 1, 4});
        go.AddComponent<EntryCounter>();
        return *go.AddComponent<dovo::VehicleController>();
    }
    dovo::GameObject& Zone(const std::string& name, const std::string& tag, Vec3 at) {
        auto& go = world.CreateObject(name);
        go.SetTag(tag);
        go.transform().SetPosition(at);
        auto* box = go.AddComponent<dovo::BoxCollider>();
        box->SetTrigger(true);
        // Centred on `at`, the box reaches 3 m each way, so a zone at height 0 covers heights -3
        // to 3 and contains a vehicle kept at 1.5.
        box->SetSize({6, 6, 6});
        return go;
    }
    dovo::World world;
};

// Only P0 and P1 qualify for the pickup tag: the others are inactive, have a disabled trigger,
// carry another tag or are solid. Index 1 therefore lands on P1 at (50, -50), and index 2 is
// already out of range. The vehicle takes the zone's x and z but keeps its own height of 1.5.
TEST_F(Scripted, GotoPicksTheNthActiveTaggedZoneWithAnEnabledTrigger) {
    auto& car = Vehicle("Car", {0, 1.5f, 0});
    Zone("P0", "TrashPickupPoint", {10, 0, 10});
    Zone("Hidden", "TrashPickupPoint", {20, 0, 20}).SetActive(false);
    Zone("Used", "TrashPickupPoint", {30, 0, 30})
        .GetComponent<dovo::BoxCollider>()
        ->SetEnabled(false);
    Zone("Gate", "Gate", {40, 0, 40});
    auto& solid = world.CreateObject("Solid");
    solid.SetTag("TrashPickupPoint");
    solid.AddComponent<dovo::BoxCollider>();  // not a trigger
    Zone("P1", "TrashPickupPoint", {50, 0, -50});

    const struct {
        const char* tag;
        int n;
        bool ok;
        Vec3 at;
    } cases[] = {
        {"TrashPickupPoint", 0, true, {10, 1.5f, 10}},
        {"TrashPickupPoint", 1, true, {50, 1.5f, -50}},
        {"TrashPickupPoint", 2, false, {}},
        {"TrashPickupPoint", -1, false, {}},
        {"Gate", 0, true, {40, 1.5f, 40}},
        {"Cutscene", 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.n);
        // Starting each case from the same spot lets the failing ones prove that the vehicle was
        // not moved.
        car.transform().SetPosition({0, 1.5f, 0});
        std::string error;
        EXPECT_EQ(va::Goto(world, c.tag, c.n, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(car.transform().position(), c.at);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_NE(error.find("goto:"), std::string::npos);
            EXPECT_EQ(car.transform().position(), Vec3(0, 1.5f, 0));
        }
    }
}

TEST_F(Scripted, PhysicsSeesTheOverlapAfterGotoEvenForAFrozenVehicle) {
    auto& car = Vehicle("Car", {0, 1.5f, -100});
    car.gameObject().GetComponent<dovo::Rigidbody>()->SetKinematic(true);
    Zone("P0", "TrashPickupPoint", {0, 0, 0});
    // This step runs while the vehicle is still 100 m away, so the single entry counted later must
    // come from the jump.
    world.Step(0.02);
    std::string error;
    ASSERT_TRUE(va::Goto(world, "TrashPickupPoint", 0, error));
    world.Step(0.02);
    EXPECT_EQ(g_entered, 1);
    ASSERT_TRUE(va::Leave(world, error));
    // With heading 0 the vehicle faces +z, so leaving moves it 50 m back, from z = 0 to z = -50.
    EXPECT_EQ(car.transform().position(), Vec3(0, 1.5f, -50));
}

TEST_F(Scripted, PlaceTurnsAndStopsLeaveBacksOffAndPrintShowsOneLine) {
    auto& car = Vehicle("Car", {0, 0, 0});
    car.gameObject().GetComponent<dovo::Rigidbody>()->SetVelocity({10, 0, 0});
    std::string error;
    ASSERT_TRUE(va::Place(world, {1.23456f, 0.5f, -3}, 90.0f, error));
    EXPECT_EQ(car.gameObject().GetComponent<dovo::Rigidbody>()->velocity(), Vec3(0, 0, 0));
    EXPECT_EQ(va::PrintVehicle(world), "(1.2346,0.5,-3) heading=90 kinematic=false");
    // Without a heading the vehicle keeps the 90 degrees from the previous call. It then faces +x,
    // so Leave takes it from x = 0 to x = -50.
    ASSERT_TRUE(va::Place(world, {0, 0.5f, 0}, std::nullopt, error));
    EXPECT_EQ(va::PrintVehicle(world), "(0,0.5,0) heading=90 kinematic=false");
    ASSERT_TRUE(va::Leave(world, error));
    car.gameObject().GetComponent<dovo::Rigidbody>()->SetKinematic(true);
    EXPECT_EQ(va::PrintVehicle(world), "(-50,0.5,0) heading=90 kinematic=true");
}

// Walks through the selection in order: the first vehicle while none is marked, the marked one,
// the first again while the marked one is inactive or after it is destroyed, and null once both
// are gone. Commands must then fail with a message.
TEST_F(Scripted, TheSelectedVehicleIsTheMarkedOneWhileItIsActive) {
    auto& first = Vehicle("First", {0, 0, 0});
    auto& second = Vehicle("Second", {10, 0, 0});
    EXPECT_EQ(dovo::VehicleController::Player(world), &first);
    dovo::VehicleController::SetPlayer(world, &second);
    EXPECT_EQ(dovo::VehicleController::Player(world), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(dovo::VehicleController::Player(world), &first);
    second.gameObject().SetActive(true);
    world.DestroyImmediate(second.gameObject());
    EXPECT_EQ(dovo::VehicleController::Player(world), &first);
    world.DestroyImmediate(first.gameObject());
    EXPECT_EQ(dovo::VehicleController::Player(world), nullptr);
    EXPECT_EQ(va::PrintVehicle(world), "none");
    std::string error;
    EXPECT_FALSE(va::Place(world, {0, 0, 0}, std::nullopt, error));
    EXPECT_FALSE(error.empty());
}

TEST_F(Scripted, DriveHoldsThePlayersControlsAndTheSchemeIsReported) {
    auto& car = Vehicle("Car", {0, 0, 0});
    va::Drive(world, 1, 0, 0);
    // Drive is called once for these 50 steps, so the throttle seen afterwards shows that the
    // command is held rather than used up by one step.
    for (int i = 0; i < 50; ++i) world.Step(0.02);
    EXPECT_EQ(car.inputs().throttle, 1);
    va::Drive(world, 0, -0.5f, 1);
    world.Step(0.02);
    EXPECT_EQ(car.inputs().steer, -0.5f);
    EXPECT_EQ(car.inputs().brake, 1);
    EXPECT_EQ(va::ControlSchemeValue(world), 0);
    dovo::VehicleInput::Of(world).SetControlScheme(3);
    EXPECT_EQ(va::ControlSchemeValue(world), 3);
}

// Rounding comes before trimming: 2.00004 becomes 2.0000 and then "2", and -0.00001 must lose its
// minus sign as well. Zeros before the decimal point stay, as in "100".
TEST(NumberFormat, UpToFourDecimalsWithoutTrailingZeros) {
    const struct {
        double in;
        const char* out;
    } cases[] = {{0, "0"},       {-0.00001, "0"},       {1.5, "1.5"},
                 {2.00004, "2"}, {-3.14159, "-3.1416"}, {359.99, "359.99"},
                 {100, "100"},   {0.12345, "0.1235"}};
    for (const auto& c : cases) EXPECT_EQ(dovo::FormatNumber(c.in), c.out) << c.in;
}

}  // namespace
