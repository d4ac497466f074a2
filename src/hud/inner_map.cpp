/*
 * Measures the map circle from the object's own rectangle, which is fetched once and kept for
 * later calls.
 */
#include "hud/inner_map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"

namespace game {

dovo::RectTransform* InnerMap::InnerMapRect() const {
    if (!_innerMapRect) _innerMapRect = gameObject().GetComponent<dovo::RectTransform>();
    return _innerMapRect.Get();
}

float InnerMap::getMapRadius() {
    const dovo::RectTransform* rect = InnerMapRect();
    if (!rect) return 0;
    // Corner 0 is taken relative to the rectangle's pivot, hence the absolute values: a centred
    // rectangle of 200 by 160 has it at (-100, -80), which gives a radius of 80.
    const dovo::Vec2 bottomLeft = rect->GetLocalCorners()[0];
    return std::min(std::abs(bottomLeft.x), std::abs(bottomLeft.y));
}

DOVO_REFLECT(InnerMap, type) {
    type.Base<dovo::Behaviour>()
        .State("_innerMapRect", &InnerMap::_innerMapRect)
        .Property<dovo::Ref<dovo::RectTransform>>(
            "InnerMapRect", [](const InnerMap& m) { return dovo::Ref(m.InnerMapRect()); }, nullptr)
        .Method("getMapRadius", &InnerMap::getMapRadius);
}

}  // namespace game
