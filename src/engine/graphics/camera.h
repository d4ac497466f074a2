#pragma once
// A camera: what the player sees. Several may exist (the chase camera, the pickup and dropoff
// cameras); the one shown last draws, so a camera object that is activated takes over and the
// previous one comes back when it is hidden again.
//
// View convention (left-handed, like the common game engines): looking along the camera's +z,
// world +x appears to the right and +y up. Screen points are window pixels, origin top-left.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

class World;

class Camera final : public Behaviour {
    DOVO_COMPONENT(Camera)

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.55f, 0.73f, 0.9f, 1};

    /// The camera that draws: among enabled cameras on active objects, the one most recently
    /// shown (enabled or activated); null when there is none. Valid until the world changes.
    static Camera* Active(const World& world);

    /// World to view space: the camera at the origin, +z along its forward, +x to its right.
    Mat4 ViewMatrix() const;
    /// View to clip space for a picture `aspect` = width / height.
    Mat4 ProjectionMatrix(float aspect) const;
    /// A world point in window pixels (x right, y down from the top-left corner) for a picture
    /// of `screenSize` pixels; z is the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& screenSize) const;

    /// Rank of the last time this camera was shown; higher is more recent.
    std::uint64_t shownOrder() const { return shownOrder_; }

protected:
    void OnEnable() override;

private:
    std::uint64_t shownOrder_ = 0;
};

}  // namespace dovo
