#include "engine/platform/input_router.h"

#include <algorithm>

namespace dovo {

// The result goes stale as soon as pointers_ gains or loses an element.
InputRouter::Pointer* InputRouter::Find(PointerId id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

bool InputRouter::UiBusy() const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [](const Pointer& p) { return p.uiPressed; });
}

void InputRouter::PointerDown(PointerId id, Vec2 pixel) {
    if (Find(id)) PointerUp(id, pixel);  // a lost up event: close the old press first
    Pointer p{id, Owner::Free, false, pixel, pixel};
    if (targets_.overlayDown && targets_.overlayDown(pixel)) {
        p.owner = Owner::Overlay;
    } else if (Covered()) {
        p.owner = Owner::Covered;
    } else if (targets_.controlDown && targets_.controlDown(id, pixel)) {
        p.owner = Owner::Control;
    } else if (targets_.uiDown && !UiBusy()) {
        // The UI hears every free press, so a press on nothing still lets go of what it held.
        p.uiPressed = true;
        if (targets_.uiDown(pixel)) p.owner = Owner::Ui;
    }
    pointers_.push_back(p);
}

void InputRouter::PointerMove(PointerId id, Vec2 pixel) {
    Pointer* p = Find(id);
    if (!p) return;  // hovering mouse
    const Vec2 delta = pixel - p->last;
    p->last = pixel;
    switch (p->owner) {
        case Owner::Control:
            if (targets_.controlMove) targets_.controlMove(id, pixel);
            break;
        case Owner::Ui:
            if (targets_.uiMove) targets_.uiMove(pixel);
            break;
        case Owner::Free:
            if (glm::length(pixel - p->start) <= kTapSlop) break;
            p->owner = Owner::Orbit;
            // The whole way from the press point counts, so a drag does not lose its start.
            if (targets_.orbit) targets_.orbit(pixel - p->start);
            break;
        case Owner::Orbit:
            if (targets_.orbit) targets_.orbit(delta);
            break;
        case Owner::Overlay:
        case Owner::Covered:
            break;
    }
}

void InputRouter::PointerUp(PointerId id, Vec2 pixel) {
    Pointer* p = Find(id);
    if (!p) return;
    const Pointer done = *p;
    pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    switch (done.owner) {
        case Owner::Overlay:
            if (targets_.overlayUp)
                targets_.overlayUp(pixel, glm::length(pixel - done.start) <= kTapSlop);
            break;
        case Owner::Control:
            if (targets_.controlUp) targets_.controlUp(id, pixel);
            break;
        case Owner::Orbit:
            if (targets_.orbitEnd) targets_.orbitEnd();
            [[fallthrough]];
        case Owner::Ui:
        case Owner::Free:
            if (!done.uiPressed) break;
            // A cover came up while the press was held: the button it went down on is out of
            // reach now, so it lets go without a click.
            if (Covered()) {
                if (targets_.uiCancel) targets_.uiCancel();
            } else if (targets_.uiUp) {
                targets_.uiUp(pixel);
            }
            break;
        case Owner::Covered:
            break;
    }
}

void InputRouter::CancelAll() {
    const auto pointers = std::move(pointers_);
    pointers_.clear();
    for (const auto& p : pointers) {
        if (p.owner == Owner::Control && targets_.controlUp) targets_.controlUp(p.id, p.last);
        if (p.owner == Owner::Orbit && targets_.orbitEnd) targets_.orbitEnd();
        if (p.uiPressed && targets_.uiCancel) targets_.uiCancel();
    }
}

}  // namespace dovo
