/*
 * Describes a cylinder to physics by its radius and height, and reports a change of either.
 */
#include "engine/physics/cylinder_collider.h"

#include "engine/core/reflect.h"

namespace dovo {

ShapeDesc CylinderCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Cylinder;
    d.radius = radius_;
    // Across means the diameter: radius 0.5 and height 2 give {1, 2, 1}.
    d.size = {2 * radius_, height_, 2 * radius_};
    return d;
}

void CylinderCollider::SetRadius(float radius) {
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

std::string CylinderCollider::CheckData() const {
    // Both tests are negated so that NaN is refused along with zero and negative values.
    if (!(radius_ > 0)) return "field \"radius\": must be above 0";
    if (!(height_ > 0)) return "field \"height\": must be above 0";
    return {};
}

DOVO_REFLECT(CylinderCollider, type) {
    type.Base<Collider>()
        .Field("radius", &CylinderCollider::radius_)
        .Field("height", &CylinderCollider::height_);
}

}  // namespace dovo
