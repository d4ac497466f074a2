#pragma once
// A sphere collider: `radius` around `center`, in the object's local space; a non-uniform
// object scale uses its largest component.
#include "engine/physics/collider.h"

namespace dovo {

class SphereCollider final : public Collider {
    DOVO_COMPONENT(SphereCollider)
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ShapeDesc shape() const override;
    std::string CheckData() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace dovo
