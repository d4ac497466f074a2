#pragma once
// The rectangle of a UI element, beside its Transform: the Transform keeps the hierarchy, the
// offset that tweens move (local position), the rotation about the screen axis and the scale;
// the RectTransform says how the element sits in its parent (engine/ui/rect_layout.h).
//
//   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
//    "anchoredPosition": [0, 20], "sizeDelta": [-40, 80]}     (a bar along the bottom edge)
#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_layout.h"

namespace dovo {

class RectTransform final : public Component {
    DOVO_COMPONENT(RectTransform)

    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       // fractions of this rectangle
    Vec2 anchoredPosition{0, 0};  // canvas units from the anchor point to the pivot
    Vec2 sizeDelta{100, 100};     // canvas units added to the anchor box's size

    /// This element's layout, computed now through its parents up to the nearest canvas
    /// (the screen at one unit a pixel when there is none). Cost: the depth of the element.
    RectLayout Layout() const;
    /// The rectangle in the element's own frame (pivot at 0,0), canvas units.
    UiRect rect() const { return Layout().rect; }
    /// rect()'s corners in the element's own frame: bottom-left, top-left, top-right,
    /// bottom-right.
    std::array<Vec2, 4> GetLocalCorners() const;
    /// The corners in canvas units, same order.
    std::array<Vec2, 4> GetCanvasCorners() const { return Layout().CanvasCorners(); }
    /// The corners in screen pixels, same order.
    std::array<Vec2, 4> GetScreenCorners() const { return Layout().ScreenCorners(); }
    bool ContainsScreenPoint(Vec2 screenPoint) const {
        return Layout().ContainsScreenPoint(screenPoint);
    }
};

}  // namespace dovo
