#pragma once
// Engine-internal: the few Bullet handles the vehicle package needs beyond the public physics
// API. Only engine .cpp files include this; game code and public headers never do.
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"

namespace dovo {

class PhysicsWorld;
class Rigidbody;

namespace physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct Bridge {
    /// The Bullet body of `rb`; null before its Awake. Stable until its OnDestroy.
    static btRigidBody* Body(const Rigidbody& rb);
    /// True while `rb` is in the simulation and dynamic (its actions run).
    static bool Simulated(const Rigidbody& rb);
    /// Runs `action` inside every Bullet step while `rb` is simulated; not owned. Keeps the
    /// body awake. False when `rb` has no body yet. The action goes with the body at OnDestroy.
    static bool AttachAction(Rigidbody& rb, btActionInterface* action);
    static void DetachAction(Rigidbody& rb, btActionInterface* action);
    /// Closest solid hit from `from` to `to`, skipping triggers and `ignore`; no sync, so it is
    /// safe inside a step. `fraction` is along from..to.
    static bool CastRay(PhysicsWorld& physics, const btVector3& from, const btVector3& to,
                        const btCollisionObject* ignore, btVector3& point, btVector3& normal,
                        btScalar& fraction);
};

}  // namespace physics_detail
}  // namespace dovo
