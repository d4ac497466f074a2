#include "engine/physics/collider.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace dovo {

// Collider's record is defined with the physics world; these hooks only register and unregister.
void Collider::OnEnable() { PhysicsWorld::Of(world()).AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* physics = PhysicsWorld::Find(world())) physics->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

// Fields written by the scene loader come before physics first looks at the collider.
void Collider::ShapeChanged() {
    if (record_) PhysicsWorld::Of(world()).ColliderChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::AttachedBody(*this); }

DOVO_REFLECT(Collider, type) {
    type.Base<Behaviour>()
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_);
}

}  // namespace dovo
