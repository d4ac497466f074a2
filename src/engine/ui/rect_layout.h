#pragma once
// Where UI elements are: each element's rectangle in its own frame and the map from that
// frame to the canvas, computed from its parents. Canvas units have their origin at the
// canvas's bottom-left corner, x right and y up; screen pixels are canvas units times the
// canvas's scale, with the same origin and axes (ScreenPointFromWindow turns a window's
// top-left mouse position into one).
//
// An element's frame has its pivot at the origin. From the parent's rectangle:
//   anchor box   = parent rect's min + anchorMin .. anchorMax x parent size
//   size         = anchor box size + sizeDelta
//   pivot point  = anchor box min + anchor box size x pivot + anchoredPosition
//                  + the Transform's local position (x, y): tweens and code move UI that way
//   frame        = parent frame x translate(pivot point) x rotate(local rotation about the
//                  screen axis, counter-clockwise degrees) x scale(local scale x, y)
// An object without a RectTransform fills its parent (anchors 0..1, no sizeDelta). Only the
// Transform's rotation about z and its x, y scale count; an object scaled to 0 has no area.
#include <array>
#include <glm/mat3x3.hpp>
#include <optional>

#include "engine/core/math.h"

namespace dovo {

class Canvas;
class GameObject;
class World;

struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    /// Inclusive of the edges; a rectangle with a negative size counts as its mirror.
    bool Contains(Vec2 point) const;
};

struct RectLayout {
    UiRect rect;                     // in the element's own frame (pivot at 0,0), canvas units
    glm::mat3 toCanvas{1.0f};        // own frame -> canvas units
    float scale = 1;                 // screen pixels per canvas unit
    const Canvas* canvas = nullptr;  // null outside any canvas

    /// Own frame -> screen pixels.
    glm::mat3 toScreen() const;
    /// Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> CanvasCorners() const;
    /// Corners in screen pixels, same order.
    std::array<Vec2, 4> ScreenCorners() const;
    /// A screen point in the element's own frame; none when the element has no area.
    std::optional<Vec2> ScreenToLocal(Vec2 screenPoint) const;
    /// Whether the (rotated, scaled) rectangle covers the screen point.
    bool ContainsScreenPoint(Vec2 screenPoint) const;
};

/// The root frame of a canvas: its whole size, origin bottom-left, the canvas's scale.
RectLayout CanvasLayout(const Canvas& canvas);
/// The frame of elements outside any canvas: the whole screen, one unit a pixel.
RectLayout ScreenLayout(const World& world);
/// The layout of `child` inside its parent's layout (the rule at the top of this header).
RectLayout LayoutChild(const RectLayout& parent, const GameObject& child);
/// The layout of `object`, computed now through its parents up to the nearest canvas (the
/// screen at one unit a pixel when there is none). Cost: the depth of the object.
RectLayout LayoutOf(const GameObject& object);
/// An axis-aligned box of window pixels (origin top-left, y down).
struct WindowBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    float width() const { return right - left; }
    float height() const { return bottom - top; }
    /// Whether the two share some area (boxes that only touch do not).
    bool Overlaps(const WindowBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};
/// The box round the (rotated, scaled) rectangle of `layout` on a screen `screenHeight` pixels
/// tall.
WindowBox WindowBoxOf(const RectLayout& layout, float screenHeight);
/// A window position with its origin at the top-left (as mice report) in screen pixels.
Vec2 ScreenPointFromWindow(Vec2 windowPoint, float screenHeight);

}  // namespace dovo
