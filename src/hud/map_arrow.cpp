/*
 * Turns the arrow image to a given rotation, through a rectangle that is looked up when first
 * needed.
 */
#include "hud/map_arrow.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace game {

dovo::RectTransform* MapArrow::ArrowRect() const {
    // Only a found rectangle ends the search. While there is none, each call looks again and logs
    // the error again.
    if (_arrowRect) return _arrowRect.Get();
    _arrowRect = gameObject().GetComponent<dovo::RectTransform>();
    if (!_arrowRect) dovo::LogError("MapArrow must be placed on an Image with a RectTransform");
    return _arrowRect.Get();
}

void MapArrow::rotate(const dovo::Quat& rotation) {
    if (dovo::RectTransform* rect = ArrowRect()) rect->transform().SetRotation(rotation);
}

DOVO_REFLECT(MapArrow, type) {
    type.Base<dovo::Behaviour>()
        .State("_arrowRect", &MapArrow::_arrowRect)
        .Property<dovo::Ref<dovo::RectTransform>>(
            "ArrowRect", [](const MapArrow& a) { return dovo::Ref(a.ArrowRect()); }, nullptr);
}

}  // namespace game
