/*
 * Finds an element's rectangle by climbing its parents to the nearest canvas and then laying out
 * each level back down. Nothing is cached, so every call reflects the current transforms and
 * repeats the whole climb.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"

namespace dovo {

RectLayout RectTransform::Layout() const {
    // The chain from just below the nearest canvas down to this object.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    // The climb starts at this object, so one that holds a Canvas itself leaves the chain empty
    // and gets the canvas's own layout.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        chain.push_back(&t->gameObject());
    }
    RectLayout layout = canvas ? CanvasLayout(*canvas) : ScreenLayout(world());
    // The chain was gathered from the inside out; reversed, each parent is laid out before its
    // child.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) layout = LayoutChild(layout, **it);
    return layout;
}

std::array<Vec2, 4> RectTransform::GetLocalCorners() const {
    // Taken once, since each rect() call recomputes the layout.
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
