#pragma once
// The physics of one World: bodies, colliders and trigger events, on Bullet.
//
// It joins the frame as a subsystem and steps once per fixed step (0.02 s of game time), so a
// time scale of 0 stops it and 0.001 all but stops it. Each fixed step:
//   1. moves by code are applied (transform versions tell them from physics' own writes);
//   2. Bullet steps the world by the fixed delta (gravity -9.81 along y);
//   3. dynamic bodies' poses are written back into their transforms;
//   4. trigger exits, then enters, are raised on the behaviours of both objects.
// No game code runs inside Bullet: every callback comes from step 4.
//
// Trigger rules (the engine's convention):
//   - An overlap is between one trigger collider and one moving body (dynamic or kinematic).
//     Enter is raised once when it starts and exit once when it ends, on every active and
//     enabled behaviour of the trigger's object and of the body's object (and of the object of
//     the body's collider, when that is a child). `other` is the collider on the far side: for
//     the body's side the trigger, for the trigger's side the body's collider that overlaps
//     (the first one by attachment order), the same collider at enter and at exit.
//   - Trigger vs trigger, and trigger vs static collider, raise nothing. Tags play no part.
//   - A collider that is disabled, or whose object is deactivated or destroyed, raises nothing
//     more: an overlap it was part of ends silently, with NO exit. Enabled again while still
//     overlapping, it raises enter again.
//   - A callback that disables a collider stops the later events of that step that involve
//     it; the event being delivered still reaches every recipient.
//   - A body's own trigger colliders never report the body itself.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace dovo {

class Collider;
class Rigidbody;
namespace physics_detail {
struct Bridge;
}

struct RaycastHit {
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;              // from the origin, in metres
    Collider* collider = nullptr;    // valid until the collider is destroyed
    Rigidbody* rigidbody = nullptr;  // the body it belongs to, or null (static)
};

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The physics of `world`. The app's worlds have it from the start; a world built without
    /// the app (unit tests) gets it here when it is first asked for.
    static PhysicsWorld& Of(World& world);
    /// The physics of `world` if it has been created, else null.
    static PhysicsWorld* Find(const World& world);

    /// Gravity in m/s^2 (default (0, -9.81, 0)).
    Vec3 gravity() const;
    void SetGravity(const Vec3& g);

    /// Closest solid collider along the ray from `origin` in `direction` (need not be unit)
    /// within `maxDistance` metres; triggers are never hit, nor colliders of `ignore`.
    /// Sees moves made by code and colliders added since the last step; changed collider fields
    /// (size, centre, trigger) count from the next step or SyncTransforms.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 const Rigidbody* ignore = nullptr);
    /// Parallel rays from each of `origins`, each answered as Raycast answers it (hits[i] empty
    /// where ray i hits nothing), for one search of the broadphase: a bundle of rays close
    /// together (a camera's clearance) costs about what one ray does. `hits` is resized.
    void RaycastParallel(std::span<const Vec3> origins, const Vec3& direction, float maxDistance,
                         std::vector<std::optional<RaycastHit>>& hits,
                         const Rigidbody* ignore = nullptr);

    /// Applies moves by code, field changes and new or removed colliders now (each fixed step
    /// does this itself).
    void SyncTransforms();
    /// The part of SyncTransforms a raycast does: moves by code, the bodies' fields, new or
    /// removed colliders; the fields of colliders already in place count from the next step.
    void SyncMoves();

    /// Counts for tests and diagnostics.
    int bodyCount() const;
    int staticColliderCount() const;
    int triggerCount() const;
    int overlapCount() const;  // trigger overlaps alive after the last step
    std::uint64_t stepCount() const;

    void FixedStep(World& world, double dt) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend struct physics_detail::Bridge;
    // Hooks of the components' lifecycles and accessors.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void ApplyKinematic(Rigidbody& body);
    static Rigidbody* AttachedBody(const Collider& collider);
    static Vec3 BodyVelocity(const Rigidbody& body, bool angular);
    static bool SetBodyVelocity(Rigidbody& body, const Vec3& v, bool angular);
    static void AddBodyForce(Rigidbody& body, const Vec3& force, const Vec3* worldPoint);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dovo
