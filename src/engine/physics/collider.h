#pragma once
// Colliders: the shapes physics sees.
//
// A collider belongs to the nearest Rigidbody on its own object or a parent and moves with it;
// without one it is a static collider (a building, a road: put several BoxColliders on one
// object, or one on each child, and they act as one static compound). A trigger collider never
// pushes anything: it reports when a moving (dynamic or kinematic) body starts and stops
// overlapping it; the rules are in physics_world.h.
//
// A collider takes part while it is enabled and its object is active in the hierarchy
// (from OnEnable to OnDisable). Its fields may change at run time through the setters;
// physics picks the change up before the next fixed step. The setters tell physics which
// collider changed, so a step never has to compare the fields of every collider.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

class Rigidbody;
class PhysicsWorld;
namespace physics_detail {
struct ColliderRecord;
}

/// What a collider's shape is, in its object's local units (before the object's scale).
struct ShapeDesc {
    enum class Kind { Box, Sphere, Cylinder };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};   // box: full edge lengths; cylinder: across, height (y), across
    float radius = 0.5f;  // sphere, cylinder
    friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

class Collider : public Behaviour {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    /// The shape's centre in the object's local space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    const TypeInfo& Type() const override = 0;
    static const TypeInfo& StaticType();
    static void Reflect(TypeBuilder<Collider>& type);

    /// The shape, in local units; the object's world scale is applied on top.
    virtual ShapeDesc shape() const = 0;
    /// The body this collider moves with, or null (static, trigger without a body, or not yet
    /// seen by physics: attachment is settled before the next fixed step).
    Rigidbody* attachedRigidbody() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Tells physics that a field of the shape changed (the setters call it).
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};
    physics_detail::ColliderRecord* record_ = nullptr;  // owned by the PhysicsWorld
};

}  // namespace dovo
