#include "engine/platform/input_router.h"

#include <algorithm>

namespace dovo {

InputRouter::Pointer* InputRouter::Find(PointerId id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void InputRouter::PointerDown(PointerId id, Vec2 pixel) {
    if (Find(id)) PointerUp(id, pixel);  // a lost up event: close the old press first
    Owner owner = Owner::Pending;
    if (targets_.controlDown && targets_.controlDown(id, pixel))
        owner = Owner::Control;
    else if (targets_.overUi && targets_.overUi(pixel))
        owner = Owner::Ui;
    pointers_.push_back({id, owner, pixel, pixel});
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
        case Owner::Pending:
            if (glm::length(pixel - p->start) <= kTapSlop) break;
            p->owner = Owner::Orbit;
            // The whole way from the press point counts, so a drag does not lose its start.
            if (targets_.orbit) targets_.orbit(pixel - p->start);
            break;
        case Owner::Orbit:
            if (targets_.orbit) targets_.orbit(delta);
            break;
        case Owner::Ui:
            break;
    }
}

void InputRouter::PointerUp(PointerId id, Vec2 pixel) {
    Pointer* p = Find(id);
    if (!p) return;
    const Pointer done = *p;
    pointers_.erase(pointers_.begin() + (p - pointers_.data()));
    const bool still = glm::length(pixel - done.start) <= kTapSlop;
    switch (done.owner) {
        case Owner::Control:
            if (targets_.controlUp) targets_.controlUp(id, pixel);
            break;
        case Owner::Pending:
        case Owner::Ui:
            if (still && targets_.tap) targets_.tap(pixel);
            break;
        case Owner::Orbit:
            break;
    }
}

void InputRouter::CancelAll() {
    const auto pointers = std::move(pointers_);
    pointers_.clear();
    for (const auto& p : pointers)
        if (p.owner == Owner::Control && targets_.controlUp) targets_.controlUp(p.id, p.last);
}

}  // namespace dovo
