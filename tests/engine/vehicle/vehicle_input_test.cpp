/*
 * Checks how touches, tilt, keys, a gamepad and scripted values are turned into one reading of
 * steer (-1 left to 1 right), throttle (-1 to 1) and brake. The tests feed events to a
 * VehicleInput and read the result through Current(), mostly after picking one of the schemes 0 to
 * 3. The scheme decides which widgets are on screen and whether tilt counts, while keys and
 * gamepad work in all four. State carries over between the steps of a test, so the order of
 * presses, releases and scheme changes matters.
 */
#include "engine/vehicle/vehicle_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using dovo::ControlWidgetKind;
using dovo::Vec2;
using dovo::VehicleInput;

class Controls : public ::testing::Test {
protected:
    VehicleInput& input() { return controls_; }
    // A missing widget is recorded as a failure without ending the test: gtest's fatal ASSERT
    // macros need a void function. The fallback point avoids a null dereference.
    Vec2 CenterOf(ControlWidgetKind kind) {
        const dovo::ControlWidget* w = input().onScreen().Find(kind);
        EXPECT_NE(w, nullptr);
        return w ? w->rect.center() : Vec2{-1, -1};
    }

    // Declared before controls_, which is constructed from it: members are built in declaration
    // order and destroyed in reverse.
    dovo::Input devices_;              // the input the controls write their touches to
    VehicleInput controls_{devices_};  // fresh for every test
};

TEST_F(Controls, EachSchemeShowsItsSteeringAndTheTwoPedals) {
    const struct {
        int scheme;
        std::vector<ControlWidgetKind> widgets;
    } cases[] = {
        {0,
         {ControlWidgetKind::SteerLeft, ControlWidgetKind::SteerRight, ControlWidgetKind::Brake,
          ControlWidgetKind::Accelerate}},
        {1, {ControlWidgetKind::Brake, ControlWidgetKind::Accelerate}},
        {2,
         {ControlWidgetKind::SteeringWheel, ControlWidgetKind::Brake,
          ControlWidgetKind::Accelerate}},
        {3, {ControlWidgetKind::Joystick, ControlWidgetKind::Brake, ControlWidgetKind::Accelerate}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme);
        ASSERT_TRUE(input().SetControlScheme(c.scheme));
        EXPECT_EQ(input().controlScheme(), c.scheme);
        std::vector<ControlWidgetKind> shown;
        for (const auto& w : input().onScreen().widgets()) {
            shown.push_back(w.kind);
            // Steering on the left half of the reference screen, pedals on the right.
            const bool pedal =
                w.kind == ControlWidgetKind::Brake || w.kind == ControlWidgetKind::Accelerate;
            EXPECT_EQ(w.rect.center().x > dovo::OnScreenControls::kReferenceResolution.x / 2,
                      pedal);
        }
        // Compares order as well as content, so reordering a scheme's widgets fails here too.
        EXPECT_EQ(shown, c.widgets);
    }
}

TEST_F(Controls, SchemesOutsideZeroToThreeChangeNothing) {
    // Starts from 2 so that clamping a bad number to 0 or 3 would be noticed.
    ASSERT_TRUE(input().SetControlScheme(2));
    for (int bad : {-1, 4, 100}) {
        EXPECT_FALSE(input().SetControlScheme(bad));
        EXPECT_EQ(input().controlScheme(), 2);
    }
}

TEST_F(Controls, ArrowButtonsAndPedalsFollowTheFingers) {
    input().SetControlScheme(0);
    EXPECT_EQ(input().Current().steer, 0);
    EXPECT_EQ(input().Current().throttle, 0);
    input().TouchDown(1, CenterOf(ControlWidgetKind::SteerLeft));
    input().TouchDown(2, CenterOf(ControlWidgetKind::Accelerate));
    EXPECT_EQ(input().Current().steer, -1);
    EXPECT_EQ(input().Current().throttle, 1);
    EXPECT_TRUE(input().onScreen().Find(ControlWidgetKind::SteerLeft)->pressed);
    // Sliding off a button lets go of it; sliding back on holds it again.
    input().TouchMove(1, {960, 100});
    EXPECT_EQ(input().Current().steer, 0);
    input().TouchMove(1, CenterOf(ControlWidgetKind::SteerLeft));
    EXPECT_EQ(input().Current().steer, -1);
    // Both fingers go up first, so the next throttle comes from the brake pedal alone.
    input().TouchUp(1);
    input().TouchUp(2);
    input().TouchDown(3, CenterOf(ControlWidgetKind::Brake));
    EXPECT_EQ(input().Current().throttle, -1);  // brakes, then reverses
    input().TouchDown(4, CenterOf(ControlWidgetKind::Accelerate));
    EXPECT_EQ(input().Current().throttle, -1);  // both pedals: the brake wins
    // Changing the scheme lets go of everything.
    input().SetControlScheme(3);
    // Fingers 3 and 4 were never lifted, so a press surviving the trip through scheme 3 would
    // still show in the throttle.
    input().SetControlScheme(0);
    EXPECT_EQ(input().Current().throttle, 0);
}

TEST_F(Controls, SteeringWheelTurnsWithTheFingerAndSpringsBack) {
    input().SetControlScheme(2);
    const dovo::ControlWidget* wheel = input().onScreen().Find(ControlWidgetKind::SteeringWheel);
    const Vec2 c = wheel->rect.center();
    const float r = wheel->rect.w * 0.4f;
    input().TouchDown(7, {c.x, c.y - r});  // top of the rim
    // Grabbing the rim away from its centre does not steer by itself; the turn counts from where
    // the finger landed.
    EXPECT_EQ(input().Current().steer, 0);
    // 0.7071 is the sine and cosine of 45 degrees, so the quarter turn is made in two equal steps
    // along the rim. Screen y grows downwards.
    input().TouchMove(7, {c.x + r * 0.7071f, c.y - r * 0.7071f});
    input().TouchMove(7, {c.x + r, c.y});  // a quarter turn clockwise
    EXPECT_NEAR(wheel->wheelAngle, 90, 0.5f);
    EXPECT_NEAR(input().Current().steer, 90 / dovo::OnScreenControls::kWheelMaxAngle, 0.01f);
    // Three more quarter turns bring the total to 360 degrees. The finger ends where it began, yet
    // steer stays 1, so position alone cannot decide it.
    for (const Vec2 p : {Vec2{c.x, c.y + r}, Vec2{c.x - r, c.y}, Vec2{c.x, c.y - r}})
        input().TouchMove(7, p);  // on round: held at full lock
    EXPECT_EQ(input().Current().steer, 1);
    input().TouchUp(7);
    EXPECT_EQ(input().Current().steer, 0);
    input().TouchDown(8, {c.x, c.y - r});
    input().TouchMove(8, {c.x - r * 0.7071f, c.y - r * 0.7071f});  // anticlockwise: left
    // An eighth of a turn is 45 degrees; with steer as angle over kWheelMaxAngle, this needs a
    // maximum below 150.
    EXPECT_LT(input().Current().steer, -0.3f);
}

TEST_F(Controls, JoystickSteersWithItsSidewaysOffsetPastADeadZone) {
    input().SetControlScheme(3);
    const dovo::ControlWidget* stick = input().onScreen().Find(ControlWidgetKind::Joystick);
    const Vec2 c = stick->rect.center();
    const float r = stick->rect.w / 2;
    // dx is in half-widths of the stick, so 2 lies outside the widget and still gives full steer.
    // The last row fits a dead zone of 0.1 with the rest rescaled: (0.55 - 0.1) / 0.9 = 0.5.
    const struct {
        float dx;
        float steer;
    } cases[] = {{0.05f, 0}, {1, 1}, {2, 1}, {-1, -1}, {0.55f, 0.5f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.dx);
        input().TouchDown(1, c);
        input().TouchMove(1, {c.x + k.dx * r, c.y});
        EXPECT_NEAR(input().Current().steer, k.steer, 1e-4f);
        input().TouchUp(1);
        EXPECT_EQ(input().Current().steer, 0);
        EXPECT_EQ(stick->stick, Vec2(0, 0));
    }
}

TEST_F(Controls, TiltSteersOnlyInTheTiltScheme) {
    // The scheme 1 rows fit a dead zone of 0.05 and full lock at 0.5: (0.275 - 0.05) / 0.45 = 0.5.
    // The last two rows repeat a full-lock tilt where it must be ignored.
    const struct {
        int scheme;
        float tilt;
        float steer;
    } cases[] = {
        {1, 0.02f, 0},     {1, 0.5f, 1}, {1, 0.9f, 1}, {1, -0.5f, -1},
        {1, 0.275f, 0.5f}, {0, 0.5f, 0}, {2, 0.5f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scheme << " " << c.tilt);
        input().SetControlScheme(c.scheme);
        input().SetTilt(c.tilt);
        EXPECT_NEAR(input().Current().steer, c.steer, 1e-4f);
    }
}

TEST_F(Controls, KeyboardAndGamepadDriveInEveryScheme) {
    for (int scheme = 0; scheme < 4; ++scheme) {
        SCOPED_TRACE(scheme);
        // The previous pass ends with the pad still reversing and braking, which must not leak
        // into this one.
        input().Reset();
        input().SetControlScheme(scheme);
        input().SetKey(dovo::DriveKey::Accelerate, true);
        input().SetKey(dovo::DriveKey::Left, true);
        EXPECT_EQ(input().Current().throttle, 1);
        EXPECT_EQ(input().Current().steer, -1);
        input().SetKey(dovo::DriveKey::Accelerate, false);
        input().SetKey(dovo::DriveKey::Left, false);
        // The brake key sets the separate brake value, unlike the on-screen brake pedal, which
        // drives throttle to -1.
        input().SetKey(dovo::DriveKey::Brake, true);
        EXPECT_EQ(input().Current().brake, 1);
        input().SetKey(dovo::DriveKey::Brake, false);

        dovo::GamepadState pad;
        pad.steer = 0.1f;  // inside the dead zone: a resting stick drifts a little
        pad.accelerate = 0.525f;
        input().SetGamepad(pad);
        EXPECT_EQ(input().Current().steer, 0);
        // Fits a trigger dead zone of 0.05: (0.525 - 0.05) / 0.95 = 0.5. The stick below fits
        // 0.15: (0.575 - 0.15) / 0.85 = 0.5.
        EXPECT_NEAR(input().Current().throttle, 0.5f, 1e-4f);
        pad.steer = -0.575f;
        pad.reverse = 1;
        pad.accelerate = 0;
        pad.brake = true;
        input().SetGamepad(pad);
        EXPECT_NEAR(input().Current().steer, -0.5f, 1e-4f);
        EXPECT_EQ(input().Current().throttle, -1);
        EXPECT_EQ(input().Current().brake, 1);
    }
}

TEST_F(Controls, ScriptedInputsOverrideEverythingUntilReplacedOrCleared) {
    // Held throughout, so the last check can show that scripting hides a key without releasing it.
    input().SetKey(dovo::DriveKey::Reverse, true);
    // Arguments are throttle, steer, brake: 2 becomes 1, and -1 becomes 0 because brake has no
    // negative side.
    input().SetScripted(0.5f, 2, -1);  // clamped
    // Repeated reads show that a scripted value stays in force and is not used up by one
    // Current().
    for (int i = 0; i < 3; ++i) {
        const dovo::VehicleInputs now = input().Current();
        EXPECT_EQ(now.throttle, 0.5f);
        EXPECT_EQ(now.steer, 1);
        EXPECT_EQ(now.brake, 0);
    }
    // A scripted zero still overrides: throttle reads 0 although the reverse key is down.
    input().SetScripted(0, 0, 1);
    EXPECT_EQ(input().Current().throttle, 0);
    EXPECT_EQ(input().Current().brake, 1);
    input().ClearScripted();
    EXPECT_EQ(input().Current().throttle, -1);  // the key still held
}

}  // namespace
