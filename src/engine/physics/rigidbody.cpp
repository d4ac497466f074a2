/*
 * Hands a component's lifecycle, velocities and forces on to PhysicsWorld, which holds the
 * simulated body. Awake registers the body and OnDestroy takes it out. A velocity that physics
 * does not accept waits in a pending field, and the reflection block exposes the settings to data.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace dovo {

void Rigidbody::Awake() { PhysicsWorld::Of(world()).AddBody(*this); }

void Rigidbody::OnDestroy() {
    // Find, unlike Of, does not create a physics world during teardown.
    if (PhysicsWorld* physics = PhysicsWorld::Find(world())) physics->RemoveBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Set first, because ApplyKinematic is passed only the body, not the new mode.
    isKinematic = kinematic;
    if (PhysicsWorld* physics = PhysicsWorld::Find(world())) physics->ApplyKinematic(*this);
}

Vec3 Rigidbody::velocity() const { return PhysicsWorld::BodyVelocity(*this, false); }
Vec3 Rigidbody::angularVelocity() const { return PhysicsWorld::BodyVelocity(*this, true); }

void Rigidbody::SetVelocity(const Vec3& v) {
    if (isKinematic) return;
    // False means physics did not take it; a later call overwrites the held value.
    if (!PhysicsWorld::SetBodyVelocity(*this, v, false)) pendingVelocity_ = v;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (isKinematic) return;
    if (!PhysicsWorld::SetBodyVelocity(*this, w, true)) pendingAngular_ = w;
}

void Rigidbody::AddForce(const Vec3& force) { PhysicsWorld::AddBodyForce(*this, force, nullptr); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint) {
    PhysicsWorld::AddBodyForce(*this, force, &worldPoint);
}

namespace {
bool GetKinematic(const Rigidbody& rb) { return rb.isKinematic; }
// Loaded data takes the setter's path, so an existing physics world is told too.
void SetKinematicFromData(Rigidbody& rb, bool on) { rb.SetKinematic(on); }
}  // namespace

// The physics world keeps one body per object; a second would silently never move.
std::string Rigidbody::CheckData() const {
    // The count includes this component, so 1 passes.
    if (gameObject().GetComponents<Rigidbody>().size() > 1)
        return "a second Rigidbody on one object";
    return {};
}

DOVO_REFLECT(Rigidbody, type) {
    type.Base<Component>()
        .Field("mass", &Rigidbody::mass)
        .Property<bool>("isKinematic", &GetKinematic, &SetKinematicFromData)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("friction", &Rigidbody::friction)
        .Field("centerOfMass", &Rigidbody::centerOfMass);
}

}  // namespace dovo
