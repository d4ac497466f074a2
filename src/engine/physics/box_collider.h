#pragma once
// A box collider: `size` edge lengths around `center`, in the object's local space.
#include "engine/physics/collider.h"

namespace dovo {

class BoxCollider final : public Collider {
    DOVO_COMPONENT(BoxCollider)
    Vec3 size{1, 1, 1};

    ShapeDesc shape() const override;
    std::string CheckData() const override;
};

}  // namespace dovo
