/*
 * Feeds keys, gamepad, touch and a cover into the input of a fresh world and checks the actions
 * that come out. Held and Value answer as soon as a device changes, while Pressed and
 * AnyKeyPressed change only with a world step, so tests of presses step the world after each
 * change. A cover silences whatever is down beneath it, and that stays silent after the cover goes
 * until it is let go. The remaining tests cover key names and the replacing of bindings.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"

namespace dovo {
namespace {

class InputTest : public ::testing::Test {
protected:
    Input& input() { return Input::Of(world); }

    World world;  // a fresh world for every test, and so a fresh input
};

TEST_F(InputTest, DrivingActionsCombineKeysGamepadAndTouch) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture; they get the
        // input as an argument.
        void (*set)(Input&);
        float steer, throttle, brake;
    };
    // Expected values are steer, throttle and brake. Sources bound to one action add up and are
    // clamped, while two keys for the same direction count once. Past the dead zone the stick is
    // rescaled, not passed on raw: -0.575 reads as -0.5.
    const Case cases[] = {
        {"nothing", [](Input&) {}, 0, 0, 0},
        {"W and Up are one press",
         [](Input& i) { i.SetKey(Key::W, true), i.SetKey(Key::Up, true); }, 0, 1, 0},
        {"opposite keys cancel",
         [](Input& i) { i.SetKey(Key::Left, true), i.SetKey(Key::D, true); }, 0, 0, 0},
        {"A steers left", [](Input& i) { i.SetKey(Key::A, true); }, -1, 0, 0},
        {"stick inside its dead zone", [](Input& i) { i.SetPadAxis(PadAxis::LeftX, 0.1f); }, 0, 0,
         0},
        {"stick past its dead zone", [](Input& i) { i.SetPadAxis(PadAxis::LeftX, -0.575f); }, -0.5f,
         0, 0},
        {"triggers drive both ways",
         [](Input& i) {
             // The right trigger gives 1 and the left one, rescaled from 0.525, takes away 0.5,
             // which leaves a throttle of 0.5.
             i.SetPadAxis(PadAxis::TriggerRight, 1), i.SetPadAxis(PadAxis::TriggerLeft, 0.525f);
         },
         0, 0.5f, 0},
        {"a trigger below zero reads nothing",
         [](Input& i) { i.SetPadAxis(PadAxis::TriggerRight, -1); }, 0, 0, 0},
        {"key and trigger add, clamped",
         [](Input& i) { i.SetKey(Key::Up, true), i.SetPadAxis(PadAxis::TriggerRight, 1); }, 0, 1,
         0},
        {"touch adds to a key",
         [](Input& i) {
             // The Down key's -1 and the touch throttle of 1 cancel to 0, while the touch steer
             // passes through unchanged.
             i.SetKey(Key::Down, true), i.SetTouch(Action::Throttle, 1),
                 i.SetTouch(Action::Steer, 0.25f);
         },
         0.25f, 0, 0},
        {"space or south brakes", [](Input& i) { i.SetPadButton(PadButton::South, true); }, 0, 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one world, so whatever the last one held down must be released first.
        input().ReleaseAll();
        c.set(input());
        EXPECT_NEAR(input().Value(Action::Steer), c.steer, 1e-5f);
        EXPECT_NEAR(input().Value(Action::Throttle), c.throttle, 1e-5f);
        EXPECT_NEAR(input().Value(Action::Brake), c.brake, 1e-5f);
    }
}

TEST_F(InputTest, PressedHoldsForTheFrameAnActionWentDownIn) {
    world.Step(1.0 / 60);
    EXPECT_FALSE(input().Pressed(Action::Back));
    input().SetKey(Key::Escape, true);
    EXPECT_TRUE(input().Held(Action::Back));
    EXPECT_FALSE(input().Pressed(Action::Back)) << "not before the frame's input step";
    world.Step(1.0 / 60);
    EXPECT_TRUE(input().Pressed(Action::Back));
    world.Step(1.0 / 60);
    EXPECT_FALSE(input().Pressed(Action::Back)) << "still held: one press";
    input().SetKey(Key::Escape, false);
    // The release needs a step of its own. Without it the action would pass from the key to the
    // gamepad button while still held, and no new press would be seen.
    world.Step(1.0 / 60);
    input().SetPadButton(PadButton::East, true);
    world.Step(1.0 / 60);
    EXPECT_TRUE(input().Pressed(Action::Back)) << "the gamepad's back button";
}

TEST_F(InputTest, AnyKeyIsPressedByEveryKeyAndPadButtonOncePerPress) {
    world.Step(1.0 / 60);
    EXPECT_FALSE(input().AnyKeyPressed());
    input().SetKey(Key::Other, true);  // a key the game binds to nothing
    world.Step(1.0 / 60);
    EXPECT_TRUE(input().AnyKeyPressed());
    input().SetPadAxis(PadAxis::TriggerRight, 1);  // an axis is no key
    world.Step(1.0 / 60);
    EXPECT_FALSE(input().AnyKeyPressed()) << "held from before";
    // Every key counts by itself: the first is still down, yet the second one makes a new press.
    input().SetKey(Key::W, true);  // a second key while the first is held
    world.Step(1.0 / 60);
    EXPECT_TRUE(input().AnyKeyPressed());
    input().ReleaseAll();
    world.Step(1.0 / 60);
    EXPECT_FALSE(input().AnyKeyPressed()) << "letting go presses nothing";
    input().SetPadButton(PadButton::Start, true);
    world.Step(1.0 / 60);
    EXPECT_TRUE(input().AnyKeyPressed());
}

TEST_F(InputTest, NothingDownUnderACoverIsHeardThenOrAfterUntilItIsLetGo) {
    bool covered = false;
    // The cover is a callback that reads the local flag by reference, so setting the flag takes
    // effect at the next frame.
    input().AddCover([&covered](World&) { return covered; });
    const auto frame = [this] { world.Step(1.0 / 60); };

    input().SetKey(Key::Up, true);  // driving when the ad comes
    frame();
    EXPECT_EQ(input().Value(Action::Throttle), 1);
    covered = true;
    frame();
    EXPECT_TRUE(input().covered());
    EXPECT_EQ(input().Value(Action::Throttle), 0) << "the pedal lets go under the ad";
    // These go down while covered, unlike Up, which was down before. Both kinds must stay silent
    // once the cover is gone.
    input().SetKey(Key::Escape, true);
    input().SetPadAxis(PadAxis::LeftX, -1);
    input().SetPadButton(PadButton::Start, true);
    input().SetTouch(Action::Steer, 1);
    frame();
    EXPECT_FALSE(input().Pressed(Action::Back));
    EXPECT_FALSE(input().Pressed(Action::Pause));
    EXPECT_FALSE(input().AnyKeyPressed());
    EXPECT_EQ(input().Value(Action::Steer), 0);

    covered = false;  // the ad closes with everything still held
    // Several frames, so that a press which is merely delayed by a frame or two would be caught as
    // well.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FALSE(input().Pressed(Action::Back)) << "frame " << i;
        EXPECT_FALSE(input().Pressed(Action::Pause)) << "frame " << i;
        EXPECT_FALSE(input().AnyKeyPressed()) << "frame " << i;
        EXPECT_EQ(input().Value(Action::Throttle), 0) << "frame " << i;
        EXPECT_EQ(input().Value(Action::Steer), 0) << "frame " << i;
    }

    // Each is heard again from its next press; an axis once it has been back at rest.
    input().SetKey(Key::Escape, false);
    input().SetKey(Key::Up, false);
    // An axis need not return to exactly 0: 0.1 lies inside the dead zone and counts as rest.
    input().SetPadAxis(PadAxis::LeftX, 0.1f);
    input().SetTouch(Action::Steer, 0);
    // This frame lets the releases register before the same keys go down again.
    frame();
    input().SetKey(Key::Escape, true);
    input().SetKey(Key::Up, true);
    input().SetPadAxis(PadAxis::LeftX, -1);
    frame();
    EXPECT_TRUE(input().Pressed(Action::Back));
    EXPECT_TRUE(input().AnyKeyPressed());
    EXPECT_EQ(input().Value(Action::Throttle), 1);
    // Touch was let go and not used again, so the full -1 comes from the stick alone.
    EXPECT_EQ(input().Value(Action::Steer), -1);
    // Start was never released, so it stays silent although the other inputs are heard again.
    EXPECT_FALSE(input().Held(Action::Pause)) << "Start is still held from under the ad";
}

TEST_F(InputTest, KeysAreNamedAsScriptsNameThem) {
    EXPECT_EQ(KeyName(Key::Return), "Return");
    EXPECT_EQ(ParseKey("Escape"), Key::Escape);
    EXPECT_EQ(ParseKey("p"), Key::P);
    EXPECT_EQ(ParseKey("Up"), Key::Up);
    // A single letter may be written in lower case, as "p" above, but a longer name must match
    // exactly.
    EXPECT_EQ(ParseKey("up"), std::nullopt) << "only letters in lower case";
    EXPECT_EQ(ParseKey("Enter"), std::nullopt);
}

TEST_F(InputTest, BindingsCanBeReplacedAndResetRestoresTheDefaults) {
    // Bind adds to what is there, so the defaults are cleared first; otherwise P would still hold
    // Pause.
    input().ClearBindings(Action::Pause);
    input().Bind(Action::Pause, InputBinding::OfKey(Key::Escape));
    input().SetKey(Key::P, true);
    EXPECT_FALSE(input().Held(Action::Pause));
    input().SetKey(Key::Escape, true);
    EXPECT_TRUE(input().Held(Action::Pause));
    EXPECT_TRUE(input().Held(Action::Back)) << "one key may serve two actions";
    input().ReleaseAll();
    EXPECT_FALSE(input().Held(Action::Pause));
    // Brings the default bindings back, so P holds Pause once more.
    input().Reset();
    input().SetKey(Key::P, true);
    EXPECT_TRUE(input().Held(Action::Pause));
    EXPECT_EQ(ActionName(Action::Confirm), "confirm");
}

}  // namespace
}  // namespace dovo
