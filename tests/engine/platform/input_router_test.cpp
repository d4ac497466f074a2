#include "engine/platform/input_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovo {
namespace {

std::string Str(Vec2 v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
}

// The left third of the screen is the on-screen steering control, a UI button sits at the top.
class InputRouterTest : public testing::Test {
protected:
    void SetUp() override {
        InputTargets t;
        t.tap = [this](Vec2 p) { log.push_back("tap " + Str(p)); };
        t.overUi = [](Vec2 p) { return p.y < 100; };
        t.orbit = [this](Vec2 d) { log.push_back("orbit " + Str(d)); };
        t.controlDown = [this](PointerId id, Vec2 p) {
            if (p.x >= 400) return false;
            log.push_back("down " + std::to_string(id) + " " + Str(p));
            return true;
        };
        t.controlMove = [this](PointerId id, Vec2 p) {
            log.push_back("move " + std::to_string(id) + " " + Str(p));
        };
        t.controlUp = [this](PointerId id, Vec2 p) {
            log.push_back("up " + std::to_string(id) + " " + Str(p));
        };
        router.SetTargets(t);
    }
    InputRouter router;
    std::vector<std::string> log;
};

TEST_F(InputRouterTest, APressThatStaysIsATapAndOneThatTravelsOrbits) {
    router.PointerDown(kMousePointer, {800, 50});
    router.PointerMove(kMousePointer, {805, 52});  // within the slop
    router.PointerUp(kMousePointer, {805, 52});
    router.PointerDown(kMousePointer, {800, 400});
    router.PointerMove(kMousePointer, {830, 400});  // beyond the slop: a drag from the start
    router.PointerMove(kMousePointer, {840, 390});
    router.PointerUp(kMousePointer, {840, 390});  // a drag never taps
    const std::vector<std::string> expected = {"tap 805,52", "orbit 30,0", "orbit 10,-10"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(router.pointersDown(), 0u);
}

TEST_F(InputRouterTest, DraggingFromTheUiNeverOrbitsNorTaps) {
    router.PointerDown(1, {800, 50});
    router.PointerMove(1, {900, 300});
    router.PointerUp(1, {900, 300});
    EXPECT_TRUE(log.empty());
}

TEST_F(InputRouterTest, FingersOnTheControlsAndTheScreenAreTrackedApart) {
    router.PointerDown(10, {100, 600});  // steering finger
    router.PointerDown(11, {900, 400});  // camera finger
    router.PointerMove(10, {140, 600});
    router.PointerMove(11, {950, 400});
    router.PointerMove(10, {150, 600});
    router.PointerUp(11, {950, 400});
    router.PointerUp(10, {150, 600});
    const std::vector<std::string> expected = {"down 10 100,600", "move 10 140,600", "orbit 50,0",
                                               "move 10 150,600", "up 10 150,600"};
    EXPECT_EQ(log, expected);
}

TEST_F(InputRouterTest, LosingFocusLetsGoOfTheControlsWithoutTapping) {
    router.PointerDown(3, {100, 600});
    router.PointerDown(4, {800, 50});
    router.CancelAll();
    router.PointerUp(4, {800, 50});  // its up arrives later: nothing happens
    const std::vector<std::string> expected = {"down 3 100,600", "up 3 100,600"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(router.pointersDown(), 0u);
}

TEST(InputRouter, WithoutTargetsEventsAreHarmless) {
    InputRouter router;
    router.PointerMove(1, {1, 1});
    router.PointerDown(1, {1, 1});
    router.PointerDown(1, {2, 2});  // a missed up: the old press is closed first
    EXPECT_EQ(router.pointersDown(), 1u);
    router.PointerMove(1, {200, 200});
    router.PointerUp(1, {200, 200});
    router.PointerUp(9, {0, 0});
    EXPECT_EQ(router.pointersDown(), 0u);
}

struct DriveCase {
    const char* name;
    DriveKeys keys;
    GamepadDrive pad;
    InputState expected;
};

TEST(DriveInput, KeysAndGamepadMerge) {
    const DriveCase cases[] = {
        {"nothing", {}, {}, {0, 0, false}},
        {"ahead and left", {true, false, true, false, false}, {}, {-1, 1, false}},
        {"opposite keys cancel", {true, true, true, true, false}, {}, {0, 0, false}},
        {"space", {false, false, false, false, true}, {}, {0, 0, true}},
        {"stick in the dead zone", {}, {true, 0.1f, 0, 0, false}, {0, 0, false}},
        {"stick full right", {}, {true, 1.0f, 0, 0, false}, {1, 0, false}},
        {"triggers", {}, {true, 0, 0.75f, 0.25f, false}, {0, 0.5f, false}},
        {"pad ignored when absent", {}, {false, 1, 1, 0, true}, {0, 0, false}},
        {"stronger wins",
         {false, false, true, false, false},
         {true, 0.5f, 0, 1, true},
         {-1, -1, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InputState got = MergeDriveInput(c.keys, c.pad);
        EXPECT_NEAR(got.steer, c.expected.steer, 1e-5);
        EXPECT_NEAR(got.throttle, c.expected.throttle, 1e-5);
        EXPECT_EQ(got.handbrake, c.expected.handbrake);
    }
}

}  // namespace
}  // namespace dovo
