#include "engine/physics/box_collider.h"

#include "engine/core/reflect.h"

namespace dovo {

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Box;
    d.size = size;
    return d;
}

DOVO_REFLECT(BoxCollider, type) { type.Base<Collider>().Field("size", &BoxCollider::size); }

}  // namespace dovo
