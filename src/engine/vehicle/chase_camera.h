#pragma once
// A third-person camera that follows a vehicle: `distance` behind it and `height` above it,
// looking down by `pitch`, swinging round behind it as it turns. The player orbits it by
// dragging (the frontend turns drags into Orbit calls and the lift of the finger into
// EndOrbit); the vertical orbit angle stays within [minOrbitY, maxOrbitY], and once the drag
// has ended the orbit glides back to the resting view behind the vehicle. It only moves its
// own transform (after every update, in LateUpdate, on game time), so it works headless; the
// renderer looks through it.
//
// It always looks at the vehicle: at the point on the vertical through the vehicle that the
// unobstructed view at the same orbit angle aims at, wherever the camera itself has had to go
// (a camera pulled in close looks down at the vehicle rather than over it).
//
// It never stands inside or behind a solid collider, nor inside the vehicle's own body (the
// box around the colliders of the vehicle's rigid body, with a margin for the near plane),
// at any orbit angle: when a solid is between the vehicle and the wanted spot, the camera pulls
// in along its line at once and eases back out when the way is clear again; when the line has
// no room between the body and the solid (a wall right behind the vehicle), or room only close
// to the body, it rises over the vehicle until it finds room (a rise is not part of the orbit:
// it may go above maxOrbitY, up to 80 degrees), and eases back down. Triggers never block it,
// and the vehicle's own body never makes it pull in.
//
// When the player keeps trying to drive and the vehicle does not move (against a wall), the
// camera comes in closer, to about half its distance, and goes back out once the vehicle is
// moving again.
//
// Game code sets the public fields at any time; they apply from the next LateUpdate.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_world.h"

namespace dovo {

class Rigidbody;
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
        0.5f;  // s after the end of a drag until the orbit glides back; 0 = never

    /// One step of a drag: orbits by `dx` degrees around the target (+ = clockwise seen from
    /// above) and `dy` degrees up (+ = higher, looking down more), within the vertical limits.
    /// The orbit stays until EndOrbit.
    void Orbit(float dx, float dy);
    /// The drag has ended (the finger lifted): `orbitReturnDelay` s later the orbit glides back
    /// to the resting view, there in well under two seconds.
    void EndOrbit();
    /// Jumps to the resting place behind the target at the next LateUpdate (no smoothing),
    /// dropping any orbit, and nods the view (a short dip in towards the target and back out,
    /// kSnapNodSeconds long), so a press shows even when the camera was there already.
    void Snap();
    /// The orbit angles shown now, degrees.
    float orbitX() const { return orbitX_; }
    float orbitY() const { return orbitY_; }
    /// The distance from the pivot shown now, m: `distance`, or less while something blocks it
    /// or the vehicle is stuck.
    float shownDistance() const { return shown_; }
    /// Degrees the camera stands above its orbit angle now, to clear a solid behind the vehicle.
    float shownLift() const { return lift_; }

    static constexpr float kSnapNodSeconds = 0.45f;

protected:
    void LateUpdate() override;

private:
    // Where the camera may stand on one line out of the pivot: up to `clear` (off any solid),
    // no nearer than `out` (off the vehicle's body); `gap`: how far off the body it is at
    // `clear`. `wanted`: nothing blocks the line.
    struct Line {
        float clear = 0;
        float out = 0;
        float gap = 0;
        bool wanted = false;
        bool fits() const { return clear >= out; }
    };
    Transform* Target();
    void Follow(Transform& t);
    void ReturnOrbit(float dt, float lo, float hi);
    void ComeCloserWhenStuck(float dt);
    Line Rise(const Transform& t, const Vec3& pivot, float az, float el, float d, bool jump);
    Line LineOut(const Transform& t, const Vec3& pivot, const Vec3& back, float d);
    float ClearDistance(const Vec3& pivot, const Vec3& back, float d);
    float BodyExit(const Transform& t, const Vec3& pivot, const Vec3& back) const;
    float BodyGap(const Transform& t, const Vec3& point) const;
    float yaw_ = 0;
    float orbitX_ = 0, orbitY_ = 0;
    float wantX_ = 0, wantY_ = 0;
    float returnX_ = 0, returnY_ = 0;  // the glide back's speeds, degrees/s
    bool dragging_ = false;
    float sinceDrag_ = 0;
    float shown_ = 0;
    float lift_ = 0;
    float stuckFor_ = 0;  // s the player has been driving without the vehicle moving
    float closer_ = 0;    // 0 = at `distance`, 1 = as close as a stuck vehicle brings it
    float sinceSnap_ = kSnapNodSeconds;
    bool placed_ = false;
    Ref<Transform> following_;
    Ref<VehicleController> found_;   // the player's vehicle, found once rather than every frame
    Ref<VehicleController> driver_;  // the followed target's controller, if it has one
    Ref<Rigidbody> own_;             // the followed target's body: its rays pass through it
    Vec3 bodyMin_{0, 0, 0}, bodyMax_{0, 0, 0};  // the body's box in the target's frame
    bool hasBody_ = false;
    std::vector<std::optional<RaycastHit>> hits_;  // ClearDistance's, kept between frames
};

}  // namespace dovo
