#pragma once
// An upright cylinder collider: `radius` around `center` and `height` along the object's local
// y axis; of a non-uniform object scale, the radius takes the larger of x and z. Round things
// (posts, trunks, bins, basins) get it so that a body meeting one off its middle is turned
// aside along its curve, not caught on a corner.
#include "engine/physics/collider.h"

namespace dovo {

class CylinderCollider final : public Collider {
    DOVO_COMPONENT(CylinderCollider)
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);

    ShapeDesc shape() const override;
    std::string CheckData() const override;

private:
    // Fills the built-in cylinder mesh: 1 across and 2 high.
    float radius_ = 0.5f;
    float height_ = 2;
};

}  // namespace dovo
