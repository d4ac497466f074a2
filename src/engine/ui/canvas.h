#pragma once
// A screen-space canvas: the root of a UI tree. Its children lay out in canvas units, which
// map to screen pixels by the canvas's scale; with ScaleWithScreenSize the canvas keeps its
// reference resolution's proportions on any screen, matching the screen's width, height or a
// blend of both (matchWidthOrHeight 0 = width, 1 = height). Canvases draw in sortingOrder,
// higher on top; equal orders draw in hierarchy order. A canvas below another canvas is a
// root of its own (it fills the screen too).
//
//   {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
//    "sortingOrder": 0}
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

class World;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Behaviour {
    DOVO_COMPONENT(Canvas)

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};  // canvas units of the design, for ScaleWithScreenSize
    float matchWidthOrHeight = 0;         // 0 = match width, 1 = match height (clamped 0..1)
    float scaleFactor = 1;                // screen pixels per unit, for ConstantPixelSize
    int sortingOrder = 0;

    /// Screen pixels per canvas unit on the current screen (always above 0).
    float ScreenScale() const;
    /// The canvas's size in canvas units: the screen divided by ScreenScale().
    Vec2 size() const;

    /// Tells every canvas of `world` the screen (drawable) size in pixels; called by the
    /// platform at start and on resize. Until then the screen is 1280x720.
    static void SetScreenSize(World& world, float width, float height);
    /// The screen size in pixels that the canvases of `world` scale to.
    static Vec2 ScreenSize(const World& world);
};

}  // namespace dovo
