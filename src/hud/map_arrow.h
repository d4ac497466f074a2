#pragma once
// The arrow at the centre of the radar minimap: it shows the player's heading while the map
// stays fixed, and points up while the map turns.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace game {

class MapArrow : public dovo::Behaviour {
    DOVO_COMPONENT(MapArrow)

    /// This object's rectangle, looked up on first use and kept. Null, with an error in the
    /// log, when the object has none (the arrow belongs on an image).
    dovo::RectTransform* ArrowRect() const;
    /// Sets the arrow's world rotation (a turn about the screen axis); nothing without a
    /// rectangle.
    void rotate(const dovo::Quat& rotation);

private:
    mutable dovo::Ref<dovo::RectTransform> _arrowRect;
};

}  // namespace game
