#pragma once
// Vector types and the angle conventions of the whole game: +x right, +y up, +z forward;
// rotations in data are Euler angles in degrees applied z, then x, then y; a heading is the
// rotation about the vertical axis, 0 looking along +z and 90 along +x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace dovo {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

/// Rotation from Euler angles in degrees (z first, then x, then y).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 EulerFromQuat(const Quat& q);
/// Rotation about +y by a heading in degrees.
Quat QuatFromHeading(float degrees);
/// Heading in degrees [0, 360) of the direction a rotation points +z to, flattened on the ground.
float HeadingOf(const Quat& q);
/// Heading in degrees [0, 360) of a direction on the ground.
float HeadingOfDirection(const Vec3& direction);

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

}  // namespace dovo
