#include "engine/physics/box_collider.h"

#include "engine/core/reflect.h"

namespace dovo {

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
    return d;
}

std::string BoxCollider::CheckData() const {
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) return "field \"size\": every edge must be above 0";
    return {};
}

DOVO_REFLECT(BoxCollider, type) { type.Base<Collider>().Field("size", &BoxCollider::size); }

}  // namespace dovo
