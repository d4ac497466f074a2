#pragma once
// Draw order and taps. Canvases draw by sortingOrder (higher on top, equal ones in hierarchy
// order); inside a canvas objects draw in hierarchy order, parents before children and later
// siblings on top. Only objects active in the hierarchy of enabled canvases take part.
//
// A tap goes to the top-most element under the point that catches taps: an enabled Image or
// Text with raycastTarget, or an enabled Button or Slider (by its own rectangle, so a control
// needs no picture to be tappable). From that element the tap climbs the hierarchy to the first
// enabled Button or Slider: an interactable one takes it; a non-interactable one swallows it;
// with none the tap is blocked (a panel background in front of a button stops the tap).
// Screen points are pixels with the origin at the bottom-left (engine/ui/rect_layout.h).
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"

namespace dovo {

class Button;
class Canvas;
class GameObject;
class Slider;
class World;

struct UiElement {
    GameObject& object;
    const RectLayout& layout;  // valid during the visit call only
};

/// Enabled canvases of objects active in the hierarchy, in draw order (bottom first).
std::vector<Canvas*> CanvasesInDrawOrder(const World& world);
/// Calls `visit` for every object of every canvas in draw order (bottom first), the canvas's
/// own object first, with its layout. Inactive objects and their children are skipped; an
/// object below a canvas that carries a Canvas of its own is visited in its own canvas's turn.
/// The visitor must not change the hierarchy.
void VisitUi(const World& world, const std::function<void(const UiElement&)>& visit);

struct UiHit {
    GameObject* object = nullptr;  // the top-most element that caught the point, if any
    Button* button = nullptr;      // the pressable button that takes the tap, if any
    Slider* slider = nullptr;      // the pressable slider that takes the tap, if any
};

/// What a tap at `screenPoint` (pixels) reaches, by the rules above; nothing is called.
UiHit UiRaycast(const World& world, Vec2 screenPoint);
/// The interactable button a tap at `screenPoint` would press, or null.
Button* UiHitTest(const World& world, Vec2 screenPoint);
/// Whether an element that catches taps and draws after `object` (not one of its own
/// children) covers `screenPoint`: what a panel opened over `object` does to its taps.
bool UiCoveredAbove(const World& world, const GameObject& object, Vec2 screenPoint);

/// The pointer goes down: holds the button under it (tinted pressed) or starts moving the
/// slider under it.
UiHit PointerDown(World& world, Vec2 screenPoint);
/// The pointer moves while down: a held slider follows it.
void PointerMove(World& world, Vec2 screenPoint);
/// The pointer comes up: the held button is clicked if the point still reaches it. Returns the
/// button clicked (valid to the end of the frame, even if the click destroyed it), or null.
Button* PointerUp(World& world, Vec2 screenPoint);
/// The pointer is lost (the window lost focus): lets go of what it held without a click.
void PointerCancel(World& world);
/// Down and up at one point: presses the button there or sets the slider there. The result's
/// button is the one clicked, its slider the one set.
UiHit Tap(World& world, Vec2 screenPoint);

}  // namespace dovo
