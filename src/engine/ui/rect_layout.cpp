/*
 * Works out where UI elements lie by carrying a rectangle and a matrix down the hierarchy.
 * LayoutOf climbs from an object to its nearest canvas, takes the root frame from CanvasLayout or
 * ScreenLayout, then applies LayoutChild once per level on the way back down. The corner, hit and
 * window box functions only read the finished layout. Nothing is cached here, so a layout
 * describes the moment it was computed and goes stale when a transform, an anchor or the canvas
 * changes.
 */
#include "engine/ui/rect_layout.h"

#include <algorithm>
#include <cmath>
#include <glm/matrix.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace dovo {
namespace {

// The third component of 1 lets the matrix's translation column take effect.
Vec2 Apply(const glm::mat3& m, Vec2 p) { return Vec2(m * glm::vec3(p, 1.0f)); }

glm::mat3 Translate(Vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

// Scales first, then rotates: each column is one axis, scaled and turned. At 90 degrees with scale
// (2, 1), the point (1, 0) goes to (0, 2).
glm::mat3 RotateScale(float radians, Vec2 scale) {
    const float c = std::cos(radians), s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

// The rotation about the screen axis: where the local x axis points. Exact for rotations
// about z; a tilt out of the screen plane is ignored.
float ScreenAngle(const Transform& t) {
    const Vec3 x = t.localRotation() * kRight;
    return std::atan2(x.y, x.x);
}

}  // namespace

bool UiRect::Contains(Vec2 p) const {
    const Vec2 lo = glm::min(min, max), hi = glm::max(min, max);
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

glm::mat3 RectLayout::toScreen() const {
    glm::mat3 s(1.0f);
    s[0][0] = scale;
    s[1][1] = scale;
    // Multiplying from the left scales the offset to pixels together with the axes.
    return s * toCanvas;
}

std::array<Vec2, 4> RectLayout::CanvasCorners() const {
    return {Apply(toCanvas, rect.min), Apply(toCanvas, {rect.min.x, rect.max.y}),
            Apply(toCanvas, rect.max), Apply(toCanvas, {rect.max.x, rect.min.y})};
}

std::array<Vec2, 4> RectLayout::ScreenCorners() const {
    auto corners = CanvasCorners();
    for (Vec2& c : corners) c *= scale;
    return corners;
}

std::optional<Vec2> RectLayout::ScreenToLocal(Vec2 screenPoint) const {
    const glm::mat3 m = toScreen();
    const float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // The negated comparison also turns away a NaN determinant, which a plain test for a small
    // value would let through to the inverse.
    if (!(std::abs(det) > 1e-12f)) return std::nullopt;
    return Apply(glm::inverse(m), screenPoint);
}

bool RectLayout::ContainsScreenPoint(Vec2 screenPoint) const {
    const auto local = ScreenToLocal(screenPoint);
    return local && rect.Contains(*local);
}

RectLayout CanvasLayout(const Canvas& canvas) {
    RectLayout root;
    root.rect = {{0, 0}, canvas.size()};
    root.scale = canvas.ScreenScale();
    root.canvas = &canvas;
    return root;
}

RectLayout ScreenLayout(const World& world) {
    RectLayout root;
    root.rect = {{0, 0}, Canvas::ScreenSize(world)};
    return root;
}

RectLayout LayoutChild(const RectLayout& parent, const GameObject& child) {
    Vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, anchored{0, 0}, sizeDelta{0, 0};
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        anchored = rt->anchoredPosition;
        sizeDelta = rt->sizeDelta;
    }
    const Transform& t = child.transform();
    const Vec2 parentSize = parent.rect.size();
    const Vec2 boxMin = parent.rect.min + anchorMin * parentSize;
    const Vec2 boxSize = (anchorMax - anchorMin) * parentSize;
    const Vec2 size = boxSize + sizeDelta;
    // The pivot is placed by the anchor box's size, not the element's. Along x, with a parent from
    // -100 to 100, anchors 0.5 and 1, sizeDelta 20, pivot 0.5 and anchoredPosition 10: the box
    // starts at 0 and is 100 wide, the size is 120 and the pivot point is 60.
    const Vec2 pivotPoint = boxMin + boxSize * pivot + anchored + Vec2(t.localPosition());

    RectLayout out;
    out.rect = {-pivot * size, (Vec2(1, 1) - pivot) * size};
    out.toCanvas =
        parent.toCanvas * Translate(pivotPoint) * RotateScale(ScreenAngle(t), Vec2(t.localScale()));
    out.scale = parent.scale;
    out.canvas = parent.canvas;
    return out;
}

RectLayout LayoutOf(const GameObject& object) {
    // The chain from just below the nearest canvas down to this object.
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        // The object itself is tested first, so one that carries a Canvas gets the canvas's root
        // frame, without its own RectTransform being applied.
        if (const auto* c = t->gameObject().GetComponent<Canvas>()) {
            canvas = c;
            break;
        }
        chain.push_back(&t->gameObject());
    }
    RectLayout layout = canvas ? CanvasLayout(*canvas) : ScreenLayout(object.world());
    // The chain was gathered from the object upwards, so it is walked backwards: a child needs its
    // parent's finished layout.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) layout = LayoutChild(layout, **it);
    return layout;
}

WindowBox WindowBoxOf(const RectLayout& layout, float screenHeight) {
    const auto corners = layout.ScreenCorners();
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    // Turning y over swaps the ends: on a screen 1080 pixels tall, y from 100 to 300 becomes top
    // 780 and bottom 980.
    return {lo.x, screenHeight - hi.y, hi.x, screenHeight - lo.y};
}

Vec2 ScreenPointFromWindow(Vec2 windowPoint, float screenHeight) {
    return {windowPoint.x, screenHeight - windowPoint.y};
}

}  // namespace dovo
