#include "engine/platform/device_tilt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dovo {

float TiltFromOrientation(double betaDeg, double gammaDeg, double screenAngleDeg) {
    constexpr double kRadians = std::numbers::pi / 180;
    const double beta = betaDeg * kRadians, gamma = gammaDeg * kRadians,
                 turn = screenAngleDeg * kRadians;
    // Gravity in the device's frame is (cos b sin g, -sin b, -cos b cos g); the screen's
    // rightward axis, turned by the screen's angle, is (cos t, -sin t, 0). Their product is the
    // share of gravity that pulls to the right of the screen.
    const double right =
        std::cos(turn) * std::cos(beta) * std::sin(gamma) + std::sin(turn) * std::sin(beta);
    if (!std::isfinite(right)) return 0;
    return static_cast<float>(std::clamp(right, -1.0, 1.0));
}

}  // namespace dovo
