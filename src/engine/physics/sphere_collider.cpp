#include "engine/physics/sphere_collider.h"

#include "engine/core/reflect.h"

namespace dovo {

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::Sphere;
    d.radius = radius;
    return d;
}

std::string SphereCollider::CheckData() const {
    if (!(radius > 0)) return "field \"radius\": must be above 0";
    return {};
}

DOVO_REFLECT(SphereCollider, type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

}  // namespace dovo
