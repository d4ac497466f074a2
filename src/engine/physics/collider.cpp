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

Rigidbody* Collider::attachedRigidbody() const { return PhysicsWorld::AttachedBody(*this); }

DOVO_REFLECT(Collider, type) {
    type.Base<Behaviour>()
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
}

}  // namespace dovo
