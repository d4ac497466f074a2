#pragma once
// The circular area of the radar minimap. Icons are placed inside the circle that fits its
// rectangle, so its radius is what a distance on the radar scales to.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

class InnerMap : public dovo::Behaviour {
    DOVO_COMPONENT(InnerMap)

    /// This object's rectangle, looked up on first use and kept; null when it has none.
    dovo::RectTransform* InnerMapRect() const;
    /// Radius of the map circle in its own UI units: the smaller of |x| and |y| of the
    /// rectangle's bottom-left local corner (half the smaller side when centred); 0 without
    /// a rectangle. Computes the layout now, so it follows the current screen size.
    float getMapRadius();

private:
    mutable dovo::Ref<dovo::RectTransform> _innerMapRect;
};

}  // namespace game
