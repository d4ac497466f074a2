#pragma once
// The player's driving controls, read as the steer, throttle and brake actions of the input
// (engine/input/input.h), so keys and gamepad are bound there:
//   keyboard: arrows / WASD steer and drive, space brakes;
//   gamepad: left stick steers, right trigger accelerates, left trigger brakes and reverses,
//     the south button brakes; dead zones are the bindings';
//   the on-screen controls of the current mobile control scheme, fed with touches, and the
//     accelerometer in the tilt scheme: they give the input its touch values;
//   a scripted override (scripted play's `drive`) that replaces all of them until replaced
//   or cleared.
// Throttle and steer of the sources add up and are clamped; brake is the strongest of them.
//
// One in each world (VehicleInput::Of), over that world's input. The control scheme lives in
// memory for the run and is never stored; the frontend reads onScreen() to draw the controls. No
// SDL here: the platform layer translates its events into these calls. Main thread only.
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/vehicle/on_screen_controls.h"
#include "engine/vehicle/vehicle_controller.h"

namespace dovo {

enum class DriveKey { Accelerate, Reverse, Left, Right, Brake };

struct GamepadState {
    float steer = 0;       // left stick x, -1..1
    float accelerate = 0;  // right trigger, 0..1
    float reverse = 0;     // left trigger, 0..1
    bool brake = false;    // brake button
};

class VehicleInput final : public Subsystem {
public:
    static constexpr float kStickDeadZone = Input::kStickDeadZone;
    static constexpr float kTriggerDeadZone = Input::kTriggerDeadZone;

    /// The driving controls of `world`, made on first use.
    static VehicleInput& Of(World& world);

    /// Controls over `input`, which must outlive them (both are the same world's).
    explicit VehicleInput(Input& input);

    /// Sets the mobile control scheme: 0 arrows, 1 tilt, 2 steering wheel, 3 joystick. Any other
    /// value changes nothing and returns false. Fingers down are released.
    bool SetControlScheme(int scheme);
    int controlScheme() const { return static_cast<int>(onScreen_.scheme()); }
    /// The on-screen controls of the current scheme, for drawing.
    const OnScreenControls& onScreen() const { return onScreen_; }
    /// The shape of the screen the controls lie on (OnScreenControls::SetLayoutWidth).
    void SetControlsLayoutWidth(float width) { onScreen_.SetLayoutWidth(width); }

    /// Shorthands for tests: the first key bound to the move (Up, Down, Left, Right, Space)
    /// and the gamepad's stick, triggers and south button, written to the input's devices.
    void SetKey(DriveKey key, bool down);
    void SetGamepad(const GamepadState& state);
    /// Accelerometer: lateral acceleration in g, -1 (rolled left) .. +1 (rolled right).
    void SetTilt(float x) {
        onScreen_.SetTilt(x);
        TellTouch();
    }
    /// Touches in reference-resolution pixels (OnScreenControls::kReferenceResolution).
    void TouchDown(int id, const Vec2& pos) {
        onScreen_.TouchDown(id, pos);
        TellTouch();
    }
    void TouchMove(int id, const Vec2& pos) {
        onScreen_.TouchMove(id, pos);
        TellTouch();
    }
    void TouchUp(int id) {
        onScreen_.TouchUp(id);
        TellTouch();
    }
    /// Releases every key, finger and gamepad input (focus lost).
    void ReleaseAll();

    /// Holds these inputs (clamped), ignoring every other source, until replaced or cleared.
    void SetScripted(float throttle, float steer, float brake);
    void ClearScripted() { scripted_ = false; }
    bool scripted() const { return scripted_; }

    /// The combined inputs now.
    VehicleInputs Current() const;
    /// The steer of Current() in its two parts, before clamping: `keys`, the keyboard's -1, 0
    /// or +1, which the vehicle eases in and out (VehicleController::keySteerRate), and
    /// `direct`, everything else (gamepad stick, on-screen controls, tilt, a scripted
    /// override), used as it is.
    struct SteerParts {
        float keys = 0;
        float direct = 0;
    };
    SteerParts CurrentSteer() const;

    /// Back to the state of a fresh run: scheme 0, nothing pressed, no override.
    void Reset();

private:
    /// The on-screen controls' steer and throttle become the input's touch values.
    void TellTouch();

    Input& input_;
    OnScreenControls onScreen_;
    bool scripted_ = false;
    VehicleInputs script_;
};

}  // namespace dovo
