#pragma once
// The vehicle's on-screen controls in the window. The controls lie in a frame: a rectangle of
// window pixels that the reference space's 1080 pixels fill from top to bottom, as wide as it
// is (OnScreenControls::SetLayoutWidth), so every control keeps its size and shape and stays
// in its corner on any window shape. A scene says where the frame is with a DriveControlsArea
// (drive_controls_area.h); without one it is the whole window. Each control draws as a
// translucent shape that brightens while a finger holds it: arrow buttons, a tall accelerator
// and a brake on the right, a wheel that turns with the finger, a stick whose knob follows it.
// Window pixels, origin top-left.
#include "engine/core/math.h"
#include "engine/graphics/ui_draw_list.h"
#include "engine/vehicle/on_screen_controls.h"

namespace dovo {

struct ControlsFrame {
    DrawRect area{0, 0, 1920, 1080};  // window pixels
    float scale = 1;                  // window pixels per reference pixel

    /// The frame that fills `area` from top to bottom.
    static ControlsFrame In(const DrawRect& area);
    /// The width of the reference space that fills the frame.
    float layoutWidth() const;
};

/// A window pixel in reference pixels of `frame`.
Vec2 WindowToControlPoint(Vec2 pixel, const ControlsFrame& frame);
/// A rectangle of reference pixels in window pixels.
DrawRect ControlRectInWindow(const ScreenRect& rect, const ControlsFrame& frame);
/// The widget of `controls` under a window pixel (top-most first), or null.
const ControlWidget* ControlAt(const OnScreenControls& controls, Vec2 pixel,
                               const ControlsFrame& frame);
/// Appends the pictures of the shown widgets, in their drawing order.
void DrawDriveControls(const OnScreenControls& controls, const ControlsFrame& frame,
                       UiDrawList& list);

}  // namespace dovo
