#pragma once
// The player's driving controls: every input source, combined into one set of vehicle inputs.
//   keyboard, always: the platform maps arrows / WASD and space to DriveKey;
//   gamepad, always: left stick steers, right trigger accelerates, left trigger brakes and
//     reverses, a button brakes; dead zones are applied here;
//   the on-screen controls of the current mobile control scheme, fed with touches, and the
//     accelerometer in the tilt scheme;
//   a scripted override (scripted play's `drive`) that replaces all of them until replaced
//   or cleared.
// Throttle and steer of the sources add up and are clamped; brake is the strongest of them.
//
// One process-wide instance (an engine service). The control scheme lives in memory for the
// run and is never stored; the frontend reads onScreen() to draw the controls. No SDL here:
// the platform layer translates its events into these calls. Main thread only.
#include "engine/core/math.h"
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

class VehicleInput {
public:
    static constexpr float kStickDeadZone = 0.15f;
    static constexpr float kTriggerDeadZone = 0.05f;

    /// The process-wide instance.
    static VehicleInput& Get();

    /// Sets the mobile control scheme: 0 arrows, 1 tilt, 2 steering wheel, 3 joystick. Any other
    /// value changes nothing and returns false. Fingers down are released.
    bool SetControlScheme(int scheme);
    int controlScheme() const { return static_cast<int>(onScreen_.scheme()); }
    /// The on-screen controls of the current scheme, for drawing.
    const OnScreenControls& onScreen() const { return onScreen_; }

    void SetKey(DriveKey key, bool down);
    void SetGamepad(const GamepadState& state);
    /// Accelerometer: lateral acceleration in g, -1 (rolled left) .. +1 (rolled right).
    void SetTilt(float x) { onScreen_.SetTilt(x); }
    /// Touches in reference-resolution pixels (OnScreenControls::kReferenceResolution).
    void TouchDown(int id, const Vec2& pos) { onScreen_.TouchDown(id, pos); }
    void TouchMove(int id, const Vec2& pos) { onScreen_.TouchMove(id, pos); }
    void TouchUp(int id) { onScreen_.TouchUp(id); }
    /// Releases every key, finger and gamepad input (focus lost).
    void ReleaseAll();

    /// Holds these inputs (clamped), ignoring every other source, until replaced or cleared.
    void SetScripted(float throttle, float steer, float brake);
    void ClearScripted() { scripted_ = false; }
    bool scripted() const { return scripted_; }

    /// The combined inputs now.
    VehicleInputs Current() const;

    /// Back to the state of a fresh run: scheme 0, nothing pressed, no override.
    void Reset();

private:
    OnScreenControls onScreen_;
    bool keys_[5] = {};
    GamepadState pad_;
    bool scripted_ = false;
    VehicleInputs script_;
};

}  // namespace dovo
