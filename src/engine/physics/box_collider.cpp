/*
 * Describes a box to physics by its edge lengths and reports a changed size.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/reflect.h"

namespace dovo {

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size_;
    return d;
}

void BoxCollider::SetSize(const Vec3& size) {
    if (size == size_) return;
    size_ = size;
    ShapeChanged();
}

std::string BoxCollider::CheckData() const {
    // Negated so that a NaN edge, which fails every comparison, is refused too.
    if (!(size_.x > 0 && size_.y > 0 && size_.z > 0))
        return "field \"size\": every edge must be above 0";
    return {};
}

DOVO_REFLECT(BoxCollider, type) { type.Base<Collider>().Field("size", &BoxCollider::size_); }

}  // namespace dovo
