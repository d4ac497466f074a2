/*
 * Collects a world's driving controls and reads them back as one set of inputs. Keys and gamepad
 * values go straight to the world's Input, while touches and tilt pass through the on-screen
 * controls, whose results are copied into Input. Every change to those controls must therefore be
 * followed by TellTouch, or Input keeps stale values. A scripted override is held here and
 * bypasses Input on reading.
 */
#include "engine/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace dovo {
namespace {

float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0; }

}  // namespace

VehicleInput& VehicleInput::Of(World& world) {
    if (VehicleInput* found = world.GetSubsystem<VehicleInput>()) return *found;
    return world.AddSubsystem(std::make_shared<VehicleInput>(Input::Of(world)));
}

VehicleInput::VehicleInput(Input& input) : input_(input) {
    // Keys the input already holds stay held: controls made on first use mid-run take over.
    onScreen_.SetTilt(0);
    TellTouch();
}

bool VehicleInput::SetControlScheme(int scheme) {
    // Checked before the cast, so no value outside the four schemes reaches the controls.
    if (scheme < 0 || scheme > 3) return false;
    onScreen_.SetScheme(static_cast<ControlScheme>(scheme));
    TellTouch();
    return true;
}

void VehicleInput::SetKey(DriveKey key, bool down) {
    // Listed in the order of DriveKey, whose value is the index.
    static constexpr Key kKeys[] = {Key::Up, Key::Down, Key::Left, Key::Right, Key::Space};
    input_.SetKey(kKeys[static_cast<int>(key)], down);
}

void VehicleInput::SetGamepad(const GamepadState& state) {
    input_.SetPadAxis(PadAxis::LeftX, state.steer);
    input_.SetPadAxis(PadAxis::TriggerRight, state.accelerate);
    input_.SetPadAxis(PadAxis::TriggerLeft, state.reverse);
    input_.SetPadButton(PadButton::South, state.brake);
}

void VehicleInput::TellTouch() {
    input_.SetTouch(Action::Steer, onScreen_.steer());
    input_.SetTouch(Action::Throttle, onScreen_.throttle());
}

// Leaves a scripted override in force; Reset clears that as well.
void VehicleInput::ReleaseAll() {
    input_.ReleaseAll();
    onScreen_.ReleaseAll();
    TellTouch();
}

void VehicleInput::SetScripted(float throttle, float steer, float brake) {
    scripted_ = true;
    script_ = {Clamp(throttle, -1, 1), Clamp(steer, -1, 1), Clamp(brake, 0, 1)};
}

VehicleInputs VehicleInput::Current() const {
    if (scripted_) return script_;
    return {input_.Value(Action::Throttle), input_.Value(Action::Steer),
            input_.Value(Action::Brake)};
}

VehicleInput::SteerParts VehicleInput::CurrentSteer() const {
    // Passed as the direct part, so a script's steer is not eased like a key.
    if (scripted_) return {0, script_.steer};
    const float keys = input_.KeyValue(Action::Steer);
    // Subtracting leaves what the keys did not give: a raw 1.4 with the right key held splits into
    // 1 and 0.4.
    return {keys, input_.RawValue(Action::Steer) - keys};
}

void VehicleInput::Reset() {
    ReleaseAll();
    // A fresh object also drops the chosen scheme and layout width.
    onScreen_ = OnScreenControls();
    onScreen_.SetTilt(0);
    TellTouch();
    scripted_ = false;
    script_ = {};
}

}  // namespace dovo
