#pragma once
// A third-person camera that follows a vehicle: `distance` behind it and `height` above it,
// looking down by `pitch`, swinging round behind it as it turns. The player orbits it by
// dragging (the frontend turns drags into Orbit calls); the vertical orbit angle stays within
// [minOrbitY, maxOrbitY], and the sideways orbit eases back behind the vehicle a while after
// the last drag. It only moves its own transform (after every update, in LateUpdate, on game
// time), so it works headless; the renderer looks through it.
//
// It never sits behind or inside a solid collider: when one is between the vehicle and the
// wanted spot, the camera pulls in along its line to the vehicle at once, and eases back out
// when the way is clear again. Triggers and the vehicle's own body never block it.
//
// Game code sets the public fields at any time; they apply from the next LateUpdate.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_world.h"

namespace dovo {

class VehicleController;

class ChaseCamera final : public Behaviour {
    DOVO_COMPONENT(ChaseCamera)
    Ref<Transform> target;     // none: the player's vehicle (VehicleController::Player)
    float distance = 8;        // m behind the target
    float height = 2.5f;       // m above the target's origin
    float pitch = 10;          // degrees the camera looks down
    float orbitSmoothing = 1;  // the orbit closes 63% of its gap every 0.1 x this s; 0 = at once
    float minOrbitY = -5;      // degrees: the lowest vertical orbit angle (0 = resting view)
    float maxOrbitY = 50;      // degrees: the highest
    float followSpeed = 4;     // 1/s: how quickly it swings round behind the target
    float orbitReturnDelay =
        1.5f;  // s after the last drag until the sideways orbit eases back; 0 = never

    /// Orbits by `dx` degrees around the target (+ = clockwise seen from above) and `dy`
    /// degrees up (+ = higher, looking down more), within the vertical limits.
    void Orbit(float dx, float dy);
    /// Jumps to the resting place behind the target at the next LateUpdate (no smoothing),
    /// dropping any orbit.
    void Snap();
    /// The orbit angles shown now, degrees.
    float orbitX() const { return orbitX_; }
    float orbitY() const { return orbitY_; }
    /// The distance from the pivot shown now, m: `distance`, or less while something blocks it.
    float shownDistance() const { return shown_; }

protected:
    void LateUpdate() override;

private:
    Transform* Target();
    float ClearDistance(const Transform& target, const Vec3& pivot, const Vec3& back, float d);
    float yaw_ = 0;
    float orbitX_ = 0, orbitY_ = 0;
    float wantX_ = 0, wantY_ = 0;
    float sinceDrag_ = 0;
    float shown_ = 0;
    bool placed_ = false;
    const Transform* following_ = nullptr;
    Ref<VehicleController> found_;  // the player's vehicle, found once rather than every frame
    std::vector<std::optional<RaycastHit>> hits_;  // ClearDistance's, kept between frames
};

}  // namespace dovo
