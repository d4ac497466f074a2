/*
 * Hands physics a sphere description and reports each real change of the radius through
 * ShapeChanged; setting the same value again does nothing.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/reflect.h"

namespace dovo {

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius_;
    return d;
}

void SphereCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

std::string SphereCollider::CheckData() const {
    // Negated so that NaN fails along with zero and negatives.
    if (!(radius_ > 0)) return "field \"radius\": must be above 0";
    return {};
}

DOVO_REFLECT(SphereCollider, type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius_);
}

}  // namespace dovo
