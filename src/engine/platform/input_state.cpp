/*
 * Merges keys and gamepad into one drive value, axis by axis.
 */
#include "engine/platform/input_state.h"

#include <algorithm>
#include <cmath>

namespace dovo {
namespace {

// A tie keeps a, so a fully held key beats an equal and opposite stick.
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

float DeadZone(float v) {
    const float m = std::abs(v);
    // Subtracting the zone avoids a jump at its edge: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5, and
    // -0.575 gives -0.5.
    if (m < kStickDeadZone) return 0;
    // Rescale so the stick still reaches full deflection.
    return std::copysign(std::min((m - kStickDeadZone) / (1 - kStickDeadZone), 1.0f), v);
}

}  // namespace

InputState MergeDriveInput(const DriveKeys& keys, const GamepadDrive& pad) {
    InputState out;
    out.steer = static_cast<float>(keys.right) - static_cast<float>(keys.left);
    out.throttle = static_cast<float>(keys.ahead) - static_cast<float>(keys.back);
    out.handbrake = keys.handbrake;
    if (pad.connected) {
        out.steer = Stronger(out.steer, DeadZone(pad.stickX));
        // Both triggers fully pressed cancel to 0, which leaves the keys' throttle standing.
        const float pedals =
            std::clamp(pad.rightTrigger, 0.0f, 1.0f) - std::clamp(pad.leftTrigger, 0.0f, 1.0f);
        out.throttle = Stronger(out.throttle, pedals);
        out.handbrake = out.handbrake || pad.handbrake;
    }
    return out;
}

}  // namespace dovo
