/*
 * Finds a rectangle by computing its layout afresh through LayoutOf at each call, and names the
 * fields that scene data can set.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace dovo {

RectLayout RectTransform::Layout() const { return LayoutOf(gameObject()); }

std::array<Vec2, 4> RectTransform::GetLocalCorners() const {
    // Kept in a local because each call of rect() climbs the hierarchy again.
    const UiRect r = rect();
    return {r.min, Vec2{r.min.x, r.max.y}, r.max, Vec2{r.max.x, r.min.y}};
}

DOVO_REFLECT(RectTransform, type) {
    type.Base<Component>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace dovo
