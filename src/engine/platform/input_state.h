#pragma once
// The driving controls of the desktop: keyboard and gamepad, merged into one plain value that
// the vehicle reads every frame. On-screen touch controls are the vehicle package's own.
#include <cstdint>

namespace dovo {

struct InputState {
    float steer = 0;     // -1 full left .. +1 full right
    float throttle = 0;  // -1 full reverse (or brake while rolling ahead) .. +1 full ahead
    bool handbrake = false;

    bool active() const { return steer != 0 || throttle != 0 || handbrake; }
    friend bool operator==(const InputState&, const InputState&) = default;
};

/// Driving keys held down: arrows or WASD, space for the handbrake.
struct DriveKeys {
    bool ahead = false, back = false, left = false, right = false, handbrake = false;
};

/// A gamepad's driving axes: left stick x, triggers 0..1, the south face button.
struct GamepadDrive {
    bool connected = false;
    float stickX = 0;        // -1 left .. 1 right
    float rightTrigger = 0;  // ahead
    float leftTrigger = 0;   // reverse
    bool handbrake = false;
};

/// Stick deflection below this counts as centred (worn sticks rest off-centre).
inline constexpr float kStickDeadZone = 0.15f;

/// Keys and gamepad together: on each axis the stronger deflection wins, so either device
/// drives at any time; opposite keys cancel out.
InputState MergeDriveInput(const DriveKeys& keys, const GamepadDrive& pad);

}  // namespace dovo
