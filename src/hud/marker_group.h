#pragma once
// The layer of the radar minimap that holds the marker icons, a child of the inner map; its
// centre is the player's place on the map.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

class MarkerGroup : public dovo::Behaviour {
    DOVO_COMPONENT(MarkerGroup)

    /// This object's rectangle, looked up on first use and kept; null when it has none.
    dovo::RectTransform* MarkerGroupRect() const;
    /// The local rotation that keeps a child upright on screen however the map turns: the
    /// inverse of this group's world rotation. Recomputed only after the group or one of its
    /// parents has moved, so every icon can ask for it every frame.
    const dovo::Quat& UprightRotation() const;

private:
    mutable dovo::Ref<dovo::RectTransform> _rectTransform;
    mutable dovo::Quat upright_{1, 0, 0, 0};
    mutable std::uint64_t uprightVersion_ = ~std::uint64_t{0};  // transform version it is for
};

}  // namespace game
