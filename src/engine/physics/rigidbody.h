#pragma once
// A rigid body: makes its object (and the colliders on it and its children) move under physics.
//
// Dynamic (the default): gravity, forces and contacts move it, and after every fixed step
// physics writes its pose into the object's transform. Kinematic: physics never moves it; it
// stays exactly where it stands until code moves it or it is made dynamic again, and it still
// pushes dynamic bodies and raises trigger events.
//
// Moving the object by code (setting its transform) moves the body before the next fixed step
// or raycast, as a teleport: a dynamic body keeps its velocities.
//
// The body exists from Awake to OnDestroy; while its object is inactive it is out of the
// simulation and keeps its velocities for when it comes back. Public fields may be changed at
// any time; physics applies them before the next fixed step.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

namespace physics_detail {
struct BodyRecord;
struct Bridge;
}  // namespace physics_detail

class Rigidbody final : public Component {
    DOVO_COMPONENT(Rigidbody)
    float mass = 1;            // kg; values below 0.001 are raised to it with a warning
    bool isKinematic = false;  // see above; SetKinematic applies it at once
    bool useGravity = true;
    float drag = 0;             // fraction of linear velocity lost per second, 0..1
    float angularDrag = 0.05f;  // fraction of angular velocity lost per second, 0..1
    // Friction of its colliders against what they touch, 0..1 (a contact takes the product of
    // both sides'; statics have 0.5): 0 slides along anything, as a vehicle's body should
    // when its tyres give all the grip.
    float friction = 0.5f;
    Vec3 centerOfMass{0, 0, 0};  // in the object's local space

    /// Kinematic on: the body stops where it stands (velocities zero) and stays there until
    /// turned off; off: it is dynamic again, starting from rest. Applies at once.
    void SetKinematic(bool kinematic);
    std::string CheckData() const override;
    /// World velocity in m/s (zero while kinematic).
    Vec3 velocity() const;
    /// Sets the world velocity in m/s; ignored while kinematic.
    void SetVelocity(const Vec3& v);
    /// World angular velocity in radians/s (zero while kinematic).
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    /// Adds a force in newtons at the centre of mass, for the next fixed step only.
    void AddForce(const Vec3& force);
    /// Adds a force in newtons at a world point, for the next fixed step only.
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Bridge;
    physics_detail::BodyRecord* record_ = nullptr;  // owned by the PhysicsWorld
    Vec3 pendingVelocity_{0, 0, 0};                 // held until the body exists
    Vec3 pendingAngular_{0, 0, 0};
};

}  // namespace dovo
