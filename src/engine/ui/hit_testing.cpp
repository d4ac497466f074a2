/*
 * Walks the canvases in draw order to find what lies under a screen point, and turns pointer
 * events into button presses and slider moves. The raycast, the cover test and the drawing order
 * share one traversal, so the last element visited that contains a point is the top-most. Between
 * events the held button and dragged slider live in the UiSystem's pointer capture: PointerDown
 * fills it, PointerMove reads it, and PointerUp or PointerCancel empties it.
 */
#include "engine/ui/hit_testing.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace dovo {
namespace {

void VisitTree(GameObject& object, const RectLayout& layout,
               const std::function<void(const UiElement&)>& visit) {
    visit(UiElement{object, layout});
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        // A nested canvas is left out here because VisitUi starts a separate walk from it;
        // descending as well would visit its tree twice.
        if (!c.IsAlive() || !c.activeInHierarchy() || c.GetComponent<Canvas>()) continue;
        VisitTree(c, LayoutChild(layout, c), visit);
    }
}

bool CatchesTaps(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (!c->IsAlive()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()))
            if (image->enabled() && image->raycastTarget) return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()))
            if (text->enabled() && text->raycastTarget) return true;
        // Enabled is enough, interactable is not asked for: a greyed-out control must still catch
        // the tap so that it can't fall through to what lies behind.
        if (auto* button = dynamic_cast<const Button*>(c.get()); button && button->enabled())
            return true;
        if (auto* slider = dynamic_cast<const Slider*>(c.get()); slider && slider->enabled())
            return true;
    }
    return false;
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(const World& world) {
    std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
    std::erase_if(canvases, [](const Canvas* c) { return !c->enabled(); });
    // The sort must be stable to keep the found order among equals: orders 5, 0, 5 become 0, first
    // 5, second 5.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

void VisitUi(const World& world, const std::function<void(const UiElement&)>& visit) {
    for (Canvas* canvas : CanvasesInDrawOrder(world))
        VisitTree(canvas->gameObject(), CanvasLayout(*canvas), visit);
}

UiHit UiRaycast(const World& world, Vec2 screenPoint) {
    UiHit hit;
    VisitUi(world, [&](const UiElement& e) {
        // Later visits draw on top, so each match overwrites the one before and the last one
        // stands.
        if (CatchesTaps(e.object) && e.layout.ContainsScreenPoint(screenPoint))
            hit.object = &e.object;
    });
    if (!hit.object) return hit;
    // The first enabled control from the element up to its canvas decides.
    for (Transform* t = &hit.object->transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        for (const auto& c : go.components()) {
            if (!c->IsAlive()) continue;
            if (auto* button = dynamic_cast<Button*>(c.get()); button && button->enabled()) {
                if (button->IsPressable()) hit.button = button;
                // Returns even when the button can't be pressed, leaving hit.button null, so a
                // control further up doesn't receive the tap.
                return hit;
            }
            if (auto* slider = dynamic_cast<Slider*>(c.get()); slider && slider->enabled()) {
                if (slider->IsPressable()) hit.slider = slider;
                return hit;
            }
        }
        // Tested after the components, so a control on the canvas object itself still counts,
        // while those above a nested canvas do not.
        if (go.GetComponent<Canvas>()) break;
    }
    return hit;
}

Button* UiHitTest(const World& world, Vec2 screenPoint) {
    return UiRaycast(world, screenPoint).button;
}

bool UiCoveredAbove(const World& world, const GameObject& object, Vec2 screenPoint) {
    bool passed = false, covered = false;
    VisitUi(world, [&](const UiElement& e) {
        // Elements before the object draw beneath it and are ignored. If the walk never reaches
        // the object, the result is false.
        if (&e.object == &object) passed = true;
        // IsChildOf counts the object itself.
        if (!passed || covered || e.object.transform().IsChildOf(object.transform())) return;
        covered = CatchesTaps(e.object) && e.layout.ContainsScreenPoint(screenPoint);
    });
    return covered;
}

UiHit PointerDown(World& world, Vec2 screenPoint) {
    PointerCapture& capture = UiSystem::Of(world).pointer();
    // A second press without a release in between would otherwise leave the earlier button tinted
    // as held.
    if (Button* previous = capture.pressed.Get()) previous->SetHeld(false);
    capture = {};
    const UiHit hit = UiRaycast(world, screenPoint);
    if (hit.button) {
        capture.pressed = hit.button;
        hit.button->SetHeld(true);
    }
    if (hit.slider) {
        capture.dragging = hit.slider;
        hit.slider->SetValueFromScreenPoint(screenPoint);
    }
    return hit;
}

void PointerMove(World& world, Vec2 screenPoint) {
    if (Slider* slider = UiSystem::Of(world).pointer().dragging.Get())
        slider->SetValueFromScreenPoint(screenPoint);
}

Button* PointerUp(World& world, Vec2 screenPoint) {
    PointerCapture& capture = UiSystem::Of(world).pointer();
    Button* held = capture.pressed.Get();
    // Emptied before the click, so that code run by onClick finds no press still in progress.
    capture = {};
    if (!held) return nullptr;
    held->SetHeld(false);
    // Sliding off the button before release cancels the click, as does something that has since
    // covered it.
    if (UiRaycast(world, screenPoint).button != held) return nullptr;
    return UiSystem::Of(world).Click(*held) ? held : nullptr;
}

void PointerCancel(World& world) {
    PointerCapture& capture = UiSystem::Of(world).pointer();
    if (Button* held = capture.pressed.Get()) held->SetHeld(false);
    capture = {};
}

UiHit Tap(World& world, Vec2 screenPoint) {
    UiHit hit = PointerDown(world, screenPoint);
    // The button from the press is replaced by the one really clicked, which may be null; the
    // slider was already set on the way down.
    hit.button = PointerUp(world, screenPoint);
    return hit;
}

}  // namespace dovo
