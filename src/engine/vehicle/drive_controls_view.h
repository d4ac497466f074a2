#pragma once
// The vehicle's on-screen controls in the window. The controls are laid out on a 1920x1080
// reference screen (OnScreenControls::kReferenceResolution); a window maps onto it axis by
// axis, so every control stays in its corner on any window shape. Each control draws as a
// translucent shape (round ones keep round in a stretched rectangle) that brightens while a
// finger holds it: arrow buttons, a tall accelerator and a brake on the right, a wheel that
// turns with the finger, a stick whose knob follows it. Window pixels, origin top-left.
#include "engine/core/math.h"
#include "engine/graphics/ui_draw_list.h"
#include "engine/vehicle/on_screen_controls.h"

namespace dovo {

/// A window pixel on a window of `screen` pixels, in reference pixels.
Vec2 WindowToControlPoint(Vec2 pixel, Vec2 screen);
/// A rectangle of reference pixels in window pixels.
DrawRect ControlRectInWindow(const ScreenRect& rect, Vec2 screen);
/// The widget of `controls` under a window pixel (top-most first), or null.
const ControlWidget* ControlAt(const OnScreenControls& controls, Vec2 pixel, Vec2 screen);
/// Appends the pictures of the shown widgets, in their drawing order.
void DrawDriveControls(const OnScreenControls& controls, Vec2 screen, UiDrawList& list);

}  // namespace dovo
