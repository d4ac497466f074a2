#include "engine/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

namespace dovo {
namespace {

float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0; }

float DeadZone(float v, float zone) {
    v = Clamp(v, -1, 1);
    const float a = std::abs(v);
    if (a <= zone) return 0;
    return std::copysign((a - zone) / (1 - zone), v);
}

}  // namespace

VehicleInput& VehicleInput::Get() {
    static VehicleInput instance;
    return instance;
}

bool VehicleInput::SetControlScheme(int scheme) {
    if (scheme < 0 || scheme > 3) return false;
    onScreen_.SetScheme(static_cast<ControlScheme>(scheme));
    return true;
}

void VehicleInput::SetKey(DriveKey key, bool down) { keys_[static_cast<int>(key)] = down; }

void VehicleInput::SetGamepad(const GamepadState& state) { pad_ = state; }

void VehicleInput::ReleaseAll() {
    std::fill(std::begin(keys_), std::end(keys_), false);
    pad_ = {};
    onScreen_.ReleaseAll();
}

void VehicleInput::SetScripted(float throttle, float steer, float brake) {
    scripted_ = true;
    script_ = {Clamp(throttle, -1, 1), Clamp(steer, -1, 1), Clamp(brake, 0, 1)};
}

VehicleInputs VehicleInput::Current() const {
    if (scripted_) return script_;
    auto key = [this](DriveKey k) { return keys_[static_cast<int>(k)] ? 1.0f : 0.0f; };
    float throttle = key(DriveKey::Accelerate) - key(DriveKey::Reverse);
    float steer = key(DriveKey::Right) - key(DriveKey::Left);
    float brake = key(DriveKey::Brake);

    steer += DeadZone(pad_.steer, kStickDeadZone);
    throttle += DeadZone(Clamp(pad_.accelerate, 0, 1), kTriggerDeadZone) -
                DeadZone(Clamp(pad_.reverse, 0, 1), kTriggerDeadZone);
    brake = std::max(brake, pad_.brake ? 1.0f : 0.0f);

    steer += onScreen_.steer();
    throttle += onScreen_.throttle();
    return {Clamp(throttle, -1, 1), Clamp(steer, -1, 1), Clamp(brake, 0, 1)};
}

void VehicleInput::Reset() {
    ReleaseAll();
    onScreen_ = OnScreenControls();
    onScreen_.SetTilt(0);
    scripted_ = false;
    script_ = {};
}

}  // namespace dovo
