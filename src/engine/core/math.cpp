/*
 * Converts between Euler degrees, quaternions and headings, with Ry * Rx * Rz as the shared order.
 * Angles returned in degrees go through Wrap360, so -90 reads as 270.
 */
#include "engine/core/math.h"

#include <cmath>

namespace dovo {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Keep printed angles stable: values a hair under 360 read as 0.
    if (d >= 359.9999f) d = 0;
    return d;
}

}  // namespace

Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; R(1,2) = -sin(x)
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y
        // takes the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat QuatFromHeading(float degrees) { return glm::angleAxis(glm::radians(degrees), kUp); }

float HeadingOfDirection(const Vec3& d) {
    // A vertical direction has no heading, so it reads as 0.
    if (std::abs(d.x) < 1e-9f && std::abs(d.z) < 1e-9f) return 0;
    return Wrap360(glm::degrees(std::atan2(d.x, d.z)));
}

float HeadingOf(const Quat& q) { return HeadingOfDirection(q * kForward); }

}  // namespace dovo
