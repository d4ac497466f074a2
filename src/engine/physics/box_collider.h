#pragma once
// A box collider: `size` edge lengths around `center`, in the object's local space.
#include "engine/physics/collider.h"

namespace dovo {

class BoxCollider final : public Collider {
    DOVO_COMPONENT(BoxCollider)
    const Vec3& size() const { return size_; }
    void SetSize(const Vec3& size);

    ShapeDesc shape() const override;
    std::string CheckData() const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace dovo
