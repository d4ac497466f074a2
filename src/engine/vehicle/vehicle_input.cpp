/*
 * Merges the player's driving controls into the throttle, steer and brake that the vehicle reads.
 * Keys and gamepad go straight to the shared Input, while the on-screen controls keep their own
 * state and TellTouch copies it there, so it has to follow each change to them. A scripted
 * override bypasses Input when values are read.
 */
#include "engine/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace dovo {
namespace {

float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0; }

}  // namespace

VehicleInput& VehicleInput::Get() {
    static VehicleInput instance;
    return instance;
}

bool VehicleInput::SetControlScheme(int scheme) {
    if (scheme < 0 || scheme > 3) return false;
    onScreen_.SetScheme(static_cast<ControlScheme>(scheme));
    TellTouch();
    return true;
}

void VehicleInput::SetKey(DriveKey key, bool down) {
    // Indexed by the DriveKey value, so the order here must match that enum.
    static constexpr Key kKeys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space};
    Input::Get().SetKey(kKeys[static_cast<int>(key)], down);
}

void VehicleInput::SetGamepad(const GamepadState& state) {
    Input& input = Input::Get();
    input.SetPadAxis(PadAxis::LeftX, state.steer);
    input.SetPadAxis(PadAxis::TriggerRight, state.accelerate);
    input.SetPadAxis(PadAxis::TriggerLeft, state.reverse);
    input.SetPadButton(PadButton::South, state.brake);
}

void VehicleInput::TellTouch() {
    Input& input = Input::Get();
    input.SetTouch(Action::Steer, onScreen_.steer());
    input.SetTouch(Action::Throttle, onScreen_.throttle());
}

void VehicleInput::ReleaseAll() {
    Input::Get().ReleaseAll();
    onScreen_.ReleaseAll();
    TellTouch();
}

void VehicleInput::SetScripted(float throttle, float steer, float brake) {
    scripted_ = true;
    script_ = {Clamp(throttle, -1, 1), Clamp(steer, -1, 1), Clamp(brake, 0, 1)};
}

VehicleInputs VehicleInput::Current() const {
    if (scripted_) return script_;
    const Input& input = Input::Get();
    return {input.Value(Action::Throttle), input.Value(Action::Steer), input.Value(Action::Brake)};
}

VehicleInput::SteerParts VehicleInput::CurrentSteer() const {
    // A scripted steer counts as direct, so the vehicle applies it without the keyboard easing.
    if (scripted_) return {0, script_.steer};
    const Input& input = Input::Get();
    const float keys = input.KeyValue(Action::Steer);
    // Subtracting the keys from the unclamped sum leaves the other sources: a key at 1 plus a
    // stick at 0.4 gives 1.4, so direct is 0.4.
    return {keys, input.RawValue(Action::Steer) - keys};
}

void VehicleInput::Reset() {
    ReleaseAll();
    onScreen_ = OnScreenControls();
    onScreen_.SetTilt(0);
    TellTouch();
    scripted_ = false;
    script_ = {};
}

}  // namespace dovo
