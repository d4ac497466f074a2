#include "engine/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"

namespace dovo {
namespace {

float Wrap180(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg > 180) deg -= 360;
    if (deg < -180) deg += 360;
    return deg;
}

// Fraction of the gap closed in dt by a first-order follower with this time constant.
float Closing(float dt, float timeConstant) {
    if (!(timeConstant > 0)) return 1;
    return 1 - std::exp(-dt / timeConstant);
}

// The camera keeps this far off whatever blocks it, so the near plane never cuts into a wall.
constexpr float kClearance = 0.35f;
// It never comes closer to the pivot than this, even in a narrow gap: a camera inside the
// vehicle's cab would show nothing.
constexpr float kMinDistance = 1.5f;
// Seconds in which it closes 63% of the way back out once the view is clear (pulling in is at
// once: a wall in the picture for even a frame looks like a fault).
constexpr float kEaseOut = 0.35f;

}  // namespace

void ChaseCamera::Orbit(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    wantX_ = Wrap180(wantX_ + dx);
    wantY_ =
        std::clamp(wantY_ + dy, std::min(minOrbitY, maxOrbitY), std::max(minOrbitY, maxOrbitY));
    sinceDrag_ = 0;
}

void ChaseCamera::Snap() {
    placed_ = false;
    wantX_ = wantY_ = 0;
}

Transform* ChaseCamera::Target() {
    if (Transform* t = target.Get()) return t;
    VehicleController* player = VehicleController::Marked(world());
    if (!player) {
        player = found_.Get();
        if (!player || !player->gameObject().activeInHierarchy())
            player = VehicleController::Player(world());
    }
    found_ = player;
    return player ? &player->transform() : nullptr;
}

void ChaseCamera::LateUpdate() {
    Transform* t = Target();
    if (!t) return;
    const float dt = static_cast<float>(world().time().deltaTime);
    const float lo = std::min(minOrbitY, maxOrbitY), hi = std::max(minOrbitY, maxOrbitY);
    wantY_ = std::clamp(wantY_, lo, hi);  // the limits may have changed
    sinceDrag_ += dt;
    if (orbitReturnDelay > 0 && sinceDrag_ >= orbitReturnDelay)
        wantX_ -= wantX_ * Closing(dt, 1 / std::max(followSpeed, 0.01f));

    if (!placed_ || t != following_) {
        yaw_ = t->heading();
        orbitX_ = wantX_;
        orbitY_ = wantY_;
        placed_ = true;
        following_ = t;
    } else {
        const float orbit = Closing(dt, 0.1f * orbitSmoothing);
        orbitX_ = Wrap180(orbitX_ + Wrap180(wantX_ - orbitX_) * orbit);
        orbitY_ += (wantY_ - orbitY_) * orbit;
        yaw_ = Wrap180(yaw_ + Wrap180(t->heading() - yaw_) *
                                  Closing(dt, 1 / std::max(followSpeed, 0.01f)));
    }

    const float az = glm::radians(yaw_ + orbitX_);
    const float el = glm::radians(std::clamp(orbitY_, lo, hi));
    const float d = std::max(distance, 0.0f);
    const Vec3 pivot = t->position() + Vec3(0, height, 0);
    const Vec3 back{-std::sin(az) * std::cos(el), std::sin(el), -std::cos(az) * std::cos(el)};
    const float clear = ClearDistance(*t, pivot, back, d);
    // Pull in at once, ease back out; the last centimetre snaps so a clear view ends exactly
    // where the designer put it.
    if (!(shown_ > 0) || clear < shown_ || clear - shown_ < 0.01f)
        shown_ = clear;
    else
        shown_ += (clear - shown_) * Closing(dt, kEaseOut);
    transform().SetPositionAndRotation(
        pivot + back * shown_, QuatFromEuler({pitch + glm::degrees(el), glm::degrees(az), 0}));
}

float ChaseCamera::ClearDistance(const Transform& target, const Vec3& pivot, const Vec3& back,
                                 float d) {
    PhysicsWorld* physics = PhysicsWorld::Find(world());
    if (!physics || d <= kMinDistance) return d;
    const Rigidbody* own = target.gameObject().GetComponentInParent<Rigidbody>();
    // The line from the pivot and four lines beside it (the width of the near plane): a wall
    // that only grazes the centre line still must not fill half the picture.
    const Vec3 side = glm::normalize(glm::cross(back, Vec3(0, 1, 0)) + Vec3(1e-6f, 0, 0));
    const Vec3 up = glm::cross(side, back);
    const Vec3 origins[] = {pivot, pivot + side * kClearance, pivot - side * kClearance,
                            pivot + up * kClearance, pivot - up * kClearance};
    physics->RaycastParallel(origins, back, d + kClearance, hits_, own);
    float clear = d;
    for (const auto& hit : hits_)
        if (hit) clear = std::min(clear, hit->distance - kClearance);
    return std::max(clear, kMinDistance);
}

DOVO_REFLECT(ChaseCamera, type) {
    type.Base<Behaviour>()
        .Field("target", &ChaseCamera::target)
        .Field("distance", &ChaseCamera::distance)
        .Field("height", &ChaseCamera::height)
        .Field("pitch", &ChaseCamera::pitch)
        .Field("orbitSmoothing", &ChaseCamera::orbitSmoothing)
        .Field("minOrbitY", &ChaseCamera::minOrbitY)
        .Field("maxOrbitY", &ChaseCamera::maxOrbitY)
        .Field("followSpeed", &ChaseCamera::followSpeed)
        .Field("orbitReturnDelay", &ChaseCamera::orbitReturnDelay)
        .Method("Snap", &ChaseCamera::Snap);
}

}  // namespace dovo
