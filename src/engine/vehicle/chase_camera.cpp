#include "engine/vehicle/chase_camera.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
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

// A critically damped follower of `target` (the usual game smooth-damp): it sets off gently,
// never overshoots, and is stable at any frame time. `speed` is its state, per second.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    if (!(dt > 0)) return current;
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (speed + omega * change) * dt;
    speed = (speed - omega * pull) * decay;
    const float next = target + (change + pull) * decay;
    if ((change > 0) != (next - target > 0)) {  // arrived: settle rather than swing past
        speed = 0;
        return target;
    }
    return next;
}

// The direction from the pivot out to the camera at azimuth `az` (the way the camera looks,
// degrees, 0 = +z) and elevation `el` (degrees above the pivot's level).
Vec3 Back(float az, float el) {
    const float a = glm::radians(az), e = glm::radians(el);
    return {-std::sin(a) * std::cos(e), std::sin(e), -std::cos(a) * std::cos(e)};
}

// A rotation looking along `direction`; `fallback` when there is none to speak of.
Quat LookAlong(const Vec3& direction, const Quat& fallback) {
    const float length = glm::length(direction);
    if (!(length > 1e-4f)) return fallback;
    const float down = glm::degrees(std::asin(std::clamp(-direction.y / length, -1.0f, 1.0f)));
    return QuatFromEuler({down, glm::degrees(std::atan2(direction.x, direction.z)), 0});
}

// The camera keeps this far off whatever blocks it, so the near plane never cuts into a wall.
constexpr float kClearance = 0.35f;
// ... and this far off the vehicle's own body: the corners of the near plane reach about this
// far from the eye, and a camera that close looks steeply down at the body.
constexpr float kBodyMargin = 0.5f;
// It never comes closer to the pivot than this: a camera at the pivot would show nothing.
constexpr float kMinDistance = 1.5f;
// Seconds in which it closes 63% of the way back out once the view is clear (pulling in is at
// once: a wall in the picture for even a frame looks like a fault), and back down after a lift.
constexpr float kEaseOut = 0.35f;
// Pulled in to less than this from the body (m), it would see little but the body's side: it
// rather rises.
constexpr float kBodyRoom = 3;
// Degrees above the orbit angle it tries in turn when a line has no room for it, lowest first,
// and the highest it ever looks down from.
constexpr float kLifts[] = {0, 6, 12, 20, 30, 45, 60, 80};
constexpr float kMaxElevation = 80;
// The glide back after a drag: from the far side of the vehicle it is behind again in about
// 1.2 s after orbitReturnDelay.
constexpr float kReturnTime = 0.3f;
// A vehicle that the player drives but that moves slower than kStuckSpeed (m/s) for
// kStuckSeconds is stuck; the camera then comes in by kStuckCloser of its distance (time
// constant kCloserTime s) until the vehicle moves faster than kMovingSpeed again.
constexpr float kStuckSpeed = 0.8f;
constexpr float kStuckSeconds = 0.6f;
constexpr float kMovingSpeed = 3;
constexpr float kStuckCloser = 0.45f;
constexpr float kCloserTime = 0.5f;
// Snap's nod: how far in, as a fraction of the distance, at its deepest.
constexpr float kSnapNod = 0.15f;

}  // namespace

void ChaseCamera::Orbit(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    wantX_ = Wrap180(wantX_ + dx);
    wantY_ =
        std::clamp(wantY_ + dy, std::min(minOrbitY, maxOrbitY), std::max(minOrbitY, maxOrbitY));
    dragging_ = true;
    sinceDrag_ = 0;
    returnX_ = returnY_ = 0;
}

void ChaseCamera::EndOrbit() {
    dragging_ = false;
    sinceDrag_ = 0;
}

void ChaseCamera::Snap() {
    placed_ = false;
    following_.Reset();  // looks at the vehicle's body afresh too
    wantX_ = wantY_ = 0;
    returnX_ = returnY_ = 0;
    dragging_ = false;
    sinceSnap_ = 0;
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

// A new target: its controller, its body and the box around the body's solid colliders in the
// target's own frame (rotated with it, in metres).
void ChaseCamera::Follow(Transform& t) {
    following_ = &t;
    placed_ = false;
    stuckFor_ = closer_ = 0;
    driver_ = t.gameObject().GetComponent<VehicleController>();
    Rigidbody* own = t.gameObject().GetComponentInParent<Rigidbody>();
    own_ = own;
    hasBody_ = false;
    const GameObject& root = own ? own->gameObject() : t.gameObject();
    const Quat toTarget = glm::conjugate(t.rotation());
    for (const Collider* c : root.GetComponentsInChildren<Collider>()) {
        if (!c->enabled() || c->isTrigger() ||
            c->gameObject().GetComponentInParent<Rigidbody>() != own)
            continue;
        const ShapeDesc shape = c->shape();
        const Vec3 half =
            shape.kind == ShapeDesc::Kind::Box ? shape.size * 0.5f : Vec3(shape.radius);
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 local = c->center() + half * Vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1,
                                                         corner & 4 ? 1 : -1);
            const Vec3 p = toTarget * (c->transform().TransformPoint(local) - t.position());
            bodyMin_ = hasBody_ ? glm::min(bodyMin_, p) : p;
            bodyMax_ = hasBody_ ? glm::max(bodyMax_, p) : p;
            hasBody_ = true;
        }
    }
}

void ChaseCamera::ReturnOrbit(float dt, float lo, float hi) {
    if (dragging_ || !(orbitReturnDelay > 0)) return;
    sinceDrag_ += dt;
    if (sinceDrag_ < orbitReturnDelay) return;
    wantX_ = SmoothDamp(wantX_, 0, returnX_, kReturnTime, dt);
    wantY_ = SmoothDamp(wantY_, std::clamp(0.0f, lo, hi), returnY_, kReturnTime, dt);
}

void ChaseCamera::ComeCloserWhenStuck(float dt) {
    const VehicleController* driver = driver_.Get();
    if (!driver) {
        stuckFor_ = closer_ = 0;
        return;
    }
    const float speed = std::abs(driver->speed());
    if (speed > kMovingSpeed)
        stuckFor_ = 0;
    else if (speed < kStuckSpeed && std::abs(driver->inputs().throttle) > 0.1f)
        stuckFor_ += dt;
    closer_ += ((stuckFor_ >= kStuckSeconds ? 1.0f : 0.0f) - closer_) * Closing(dt, kCloserTime);
}

void ChaseCamera::LateUpdate() {
    Transform* t = Target();
    if (!t) return;
    const float dt = static_cast<float>(world().time().deltaTime);
    const float lo = std::min(minOrbitY, maxOrbitY), hi = std::max(minOrbitY, maxOrbitY);
    wantY_ = std::clamp(wantY_, lo, hi);  // the limits may have changed
    ReturnOrbit(dt, lo, hi);
    if (t != following_.Get()) Follow(*t);

    const bool jump = !placed_;
    if (jump) {
        yaw_ = t->heading();
        orbitX_ = wantX_;
        orbitY_ = wantY_;
        placed_ = true;
    } else {
        const float orbit = Closing(dt, 0.1f * orbitSmoothing);
        orbitX_ = Wrap180(orbitX_ + Wrap180(wantX_ - orbitX_) * orbit);
        orbitY_ += (wantY_ - orbitY_) * orbit;
        yaw_ = Wrap180(yaw_ + Wrap180(t->heading() - yaw_) *
                                  Closing(dt, 1 / std::max(followSpeed, 0.01f)));
    }
    ComeCloserWhenStuck(dt);
    sinceSnap_ += dt;

    const float az = yaw_ + orbitX_;
    const float el = std::clamp(orbitY_, lo, hi);
    const float d = std::max(distance, 0.0f) * (1 - kStuckCloser * closer_);
    const Vec3 pivot = t->position() + Vec3(0, height, 0);

    const Line line = Rise(*t, pivot, az, el, d, jump);
    const float room = line.fits() ? line.clear : line.out;
    // Pull in at once, ease back out; the last centimetre snaps so a clear view ends exactly
    // where the designer put it.
    if (jump || !(shown_ > 0) || room < shown_ || room - shown_ < 0.01f)
        shown_ = room;
    else
        shown_ += (room - shown_) * Closing(dt, kEaseOut);
    shown_ = std::max(shown_, line.out);
    float at = shown_;
    if (sinceSnap_ < kSnapNodSeconds)
        at = std::max(line.out, at * (1 - kSnapNod * std::sin(glm::pi<float>() * sinceSnap_ /
                                                              kSnapNodSeconds)));

    // Where the unobstructed camera would look, on the vertical through the target.
    const float look = std::clamp(pitch + el, -85.0f, 85.0f);
    const float e = glm::radians(el);
    const Vec3 focus =
        pivot + Vec3(0, d * (std::sin(e) - std::cos(e) * std::tan(glm::radians(look))), 0);
    const Vec3 eye = pivot + Back(az, el + lift_) * at;
    transform().SetPositionAndRotation(eye, LookAlong(focus - eye, QuatFromEuler({look, az, 0})));
}

// Sets the lift: the lowest at which the line out has room enough, where the camera stands
// clear of the body by kBodyRoom at least (a camera right at the body sees nothing but its
// side); up at once, back down gently on lines that have room all the way. When no lift has
// room enough, the one that stands farthest off the body. Returns the line at that lift.
ChaseCamera::Line ChaseCamera::Rise(const Transform& t, const Vec3& pivot, float az, float el,
                                    float d, bool jump) {
    const auto good = [](const Line& l) { return l.fits() && (l.wanted || l.gap >= kBodyRoom); };
    float need = 0, best = -1;
    Line line, farthest;
    for (float step : kLifts) {
        const float lift = std::max(el, std::min(el + step, kMaxElevation)) - el;
        line = LineOut(t, pivot, Back(az, el + lift), d);
        need = lift;
        if (good(line)) break;
        if (line.fits() && (best < 0 || line.gap > farthest.gap)) {
            best = lift;
            farthest = line;
        }
        if (el + lift >= kMaxElevation) break;
    }
    if (!good(line) && best >= 0) {
        need = best;
        line = farthest;
    }
    if (jump || need >= lift_ || !good(line)) {
        lift_ = need;
        return line;
    }
    float eased =
        lift_ + (need - lift_) * Closing(static_cast<float>(world().time().deltaTime), kEaseOut);
    if (eased - need < 0.05f) eased = need;
    if (eased != need) {
        const Line on = LineOut(t, pivot, Back(az, el + eased), d);
        if (!good(on))
            eased = need;
        else
            line = on;
    }
    lift_ = eased;
    return line;
}

ChaseCamera::Line ChaseCamera::LineOut(const Transform& t, const Vec3& pivot, const Vec3& back,
                                       float d) {
    if (d <= kMinDistance) return {d, 0, 0, true};  // that close by design: nothing to keep off
    Line line;
    line.clear = ClearDistance(pivot, back, d);
    line.out = std::max(kMinDistance, BodyExit(t, pivot, back));
    line.wanted = line.clear >= d;
    line.gap = line.fits() ? BodyGap(t, pivot + back * line.clear) : 0;
    return line;
}

float ChaseCamera::ClearDistance(const Vec3& pivot, const Vec3& back, float d) {
    PhysicsWorld* physics = PhysicsWorld::Find(world());
    if (!physics) return d;
    // The line from the pivot and four lines beside it (the width of the near plane): a wall
    // that only grazes the centre line still must not fill half the picture.
    const Vec3 side = glm::normalize(glm::cross(back, Vec3(0, 1, 0)) + Vec3(1e-6f, 0, 0));
    const Vec3 up = glm::cross(side, back);
    const Vec3 origins[] = {pivot, pivot + side * kClearance, pivot - side * kClearance,
                            pivot + up * kClearance, pivot - up * kClearance};
    physics->RaycastParallel(origins, back, d + kClearance, hits_, own_.Get());
    float clear = d;
    for (const auto& hit : hits_)
        if (hit) clear = std::min(clear, hit->distance - kClearance);
    return clear;
}

// How far out along `back` the line from the pivot leaves the vehicle's body and its margin;
// 0 when it never passes through.
float ChaseCamera::BodyExit(const Transform& t, const Vec3& pivot, const Vec3& back) const {
    if (!hasBody_) return 0;
    const Quat toTarget = glm::conjugate(t.rotation());
    const Vec3 from = toTarget * (pivot - t.position());
    const Vec3 along = toTarget * back;
    const Vec3 lo = bodyMin_ - Vec3(kBodyMargin), hi = bodyMax_ + Vec3(kBodyMargin);
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::abs(along[i]) < 1e-6f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return 0;
            continue;
        }
        float a = (lo[i] - from[i]) / along[i], b = (hi[i] - from[i]) / along[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    return enter <= leave && leave > 0 ? leave : 0;
}

// How far `point` is from the vehicle's body (its box, without the margin); far when it has none.
float ChaseCamera::BodyGap(const Transform& t, const Vec3& point) const {
    if (!hasBody_) return std::numeric_limits<float>::max();
    const Vec3 p = glm::conjugate(t.rotation()) * (point - t.position());
    return glm::length(glm::max(glm::max(bodyMin_ - p, p - bodyMax_), Vec3(0)));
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
