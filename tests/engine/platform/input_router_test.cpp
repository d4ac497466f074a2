#include "engine/platform/input_router.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovo {
namespace {

std::string Str(Vec2 v) {
    return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
}

// The screen: an ad banner along the top 50 pixels, the on-screen steering in the left third
// below it, a UI panel between y 100 and 200 right of it, nothing elsewhere.
class InputRouterTest : public testing::Test {
protected:
    void SetUp() override {
        InputTargets t;
        t.overlayDown = [](Vec2 p) { return p.y < 50; };
        t.overlayUp = [this](Vec2 p, bool tap) {
            log.push_back(std::string(tap ? "ad tap " : "ad drag ") + Str(p));
        };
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
        t.uiDown = [this](Vec2 p) {
            log.push_back("ui down " + Str(p));
            return p.y >= 100 && p.y < 200;
        };
        t.uiMove = [this](Vec2 p) { log.push_back("ui move " + Str(p)); };
        t.uiUp = [this](Vec2 p) { log.push_back("ui up " + Str(p)); };
        t.uiCancel = [this] { log.push_back("ui cancel"); };
        t.orbit = [this](Vec2 d) { log.push_back("orbit " + Str(d)); };
        t.orbitEnd = [this] { log.push_back("orbit end"); };
        t.covered = [this] { return covered; };
        router.SetTargets(t);
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    InputRouter router;
    std::vector<std::string> log;
    bool covered = false;
};

TEST_F(InputRouterTest, UnderACoverOnlyTheOverlayHearsAndAUiPressLetGoThenClicksNothing) {
    router.PointerDown(kMousePointer, {800, 150});  // on a button as the notice comes up
    covered = true;
    router.PointerUp(kMousePointer, {800, 150});
    router.PointerDown(1, {100, 600});  // the controls, the UI, empty ground: none hears it
    router.PointerMove(1, {300, 600});
    router.PointerUp(1, {300, 600});
    router.PointerDown(2, {800, 150});
    router.PointerUp(2, {800, 150});
    router.PointerDown(3, {800, 20});  // the ad itself still does
    router.PointerUp(3, {800, 20});
    const std::vector<std::string> expected = {"ui down 800,150", "ui cancel", "ad tap 800,20"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(router.pointersDown(), 0u);
}

TEST_F(InputRouterTest, EachPressGoesToTheFirstThatTakesIt) {
    router.PointerDown(kMousePointer, {800, 20});  // the ad: nothing below hears it
    router.PointerUp(kMousePointer, {805, 22});
    router.PointerDown(kMousePointer, {100, 600});  // the controls
    router.PointerUp(kMousePointer, {100, 600});
    router.PointerDown(kMousePointer, {800, 150});  // the UI caught it: no orbit, however far
    router.PointerMove(kMousePointer, {900, 300});
    router.PointerUp(kMousePointer, {900, 300});
    const std::vector<std::string> expected = {"ad tap 805,22",   "down -1 100,600",
                                               "up -1 100,600",   "ui down 800,150",
                                               "ui move 900,300", "ui up 900,300"};
    EXPECT_EQ(Take(), expected);
    EXPECT_EQ(router.pointersDown(), 0u);
}

TEST_F(InputRouterTest, APressOnNothingOrbitsOnceItTravelsAndTheUiHearsItsEnd) {
    router.PointerDown(kMousePointer, {800, 400});
    router.PointerMove(kMousePointer, {805, 402});  // within the slop
    router.PointerMove(kMousePointer, {830, 400});  // beyond: a drag from the start
    router.PointerMove(kMousePointer, {840, 390});
    router.PointerUp(kMousePointer, {840, 390});
    const std::vector<std::string> expected = {"ui down 800,400", "orbit 30,0", "orbit 10,-10",
                                               "orbit end", "ui up 840,390"};
    EXPECT_EQ(Take(), expected);

    router.PointerDown(1, {800, 20});  // dragged off the ad: no tap
    router.PointerUp(1, {800, 300});
    EXPECT_EQ(Take(), std::vector<std::string>{"ad drag 800,300"});
}

TEST_F(InputRouterTest, FingersAreTrackedApartAndOnlyOneHoldsTheUi) {
    router.PointerDown(10, {100, 600});  // steering finger
    router.PointerDown(11, {800, 150});  // a UI finger
    router.PointerDown(12, {900, 150});  // a second UI finger: the UI is busy, so it is free
    router.PointerMove(10, {140, 600});
    router.PointerMove(12, {950, 150});
    router.PointerUp(11, {800, 150});
    router.PointerUp(12, {950, 150});
    router.PointerUp(10, {140, 600});
    const std::vector<std::string> expected = {
        "down 10 100,600", "ui down 800,150", "move 10 140,600", "orbit 50,0",
        "ui up 800,150",   "orbit end",       "up 10 140,600"};
    EXPECT_EQ(Take(), expected);
}

TEST_F(InputRouterTest, LosingFocusLetsGoOfControlsUiAndDragsWithoutTapping) {
    router.PointerDown(3, {100, 600});
    router.PointerDown(4, {800, 150});
    router.PointerDown(5, {800, 20});
    router.PointerDown(6, {900, 400});  // the UI is busy: a free finger, dragging the camera
    router.PointerMove(6, {950, 400});
    Take();
    router.CancelAll();
    router.PointerUp(4, {800, 150});  // its up arrives later: nothing happens
    router.PointerUp(5, {800, 20});
    const std::vector<std::string> expected = {"up 3 100,600", "ui cancel", "orbit end"};
    EXPECT_EQ(Take(), expected);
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
    router.CancelAll();
    EXPECT_EQ(router.pointersDown(), 0u);
}

}  // namespace
}  // namespace dovo
