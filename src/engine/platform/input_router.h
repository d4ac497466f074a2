#pragma once
// Sorts pointer events (mouse and every finger, in window pixels, origin top-left) into what
// the game reads. A press goes, in this order, to the first that takes it and stays with it
// until it lifts:
//   1. the overlay (the ad stand-in's test ads, drawn over everything): it takes every press
//      it covers and hears the release, with whether the pointer stayed put (a tap);
//      while the input is covered (engine/input/input.h: a full-screen ad or its notice) a
//      press the overlay does not take goes nowhere, and a press of the UI let go under a
//      cover clicks nothing;
//   2. the vehicle's on-screen controls, each finger on its own, so steering and pedals work
//      together;
//   3. the user interface: one pointer at a time presses its buttons and drags its sliders;
//   4. anything else: once it travels more than kTapSlop pixels it drags the chase camera.
// A press the UI did not catch (no element under it) may still drag the camera. Platform
// neutral: the window session feeds it, tests feed it directly.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace dovo {

using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

/// Where the router sends what it sorted; unset targets take nothing.
struct InputTargets {
    /// The overlay: return true from overlayDown to take the press; overlayUp hears its release
    /// (`tap`: it stayed within kTapSlop of where it went down).
    std::function<bool(Vec2 pixel)> overlayDown;
    std::function<void(Vec2 pixel, bool tap)> overlayUp;
    /// Whether something covers the input now (then only the overlay hears presses).
    std::function<bool()> covered;
    /// On-screen controls: return true from controlDown to take the pointer.
    std::function<bool(PointerId, Vec2 pixel)> controlDown;
    std::function<void(PointerId, Vec2 pixel)> controlMove;
    std::function<void(PointerId, Vec2 pixel)> controlUp;
    /// The UI: uiDown presses there and returns whether an element caught the press (then the
    /// pointer never drags the camera); uiMove and uiUp follow that pointer.
    std::function<bool(Vec2 pixel)> uiDown;
    std::function<void(Vec2 pixel)> uiMove;
    std::function<void(Vec2 pixel)> uiUp;
    /// Lets go of the UI's pointer without a click (focus lost).
    std::function<void()> uiCancel;
    /// A camera drag: pixels moved since the previous move (x right, y down); orbitEnd when
    /// its pointer lifts or is let go.
    std::function<void(Vec2 delta)> orbit;
    std::function<void()> orbitEnd;
};

class InputRouter {
public:
    /// Pixels a press may wander and still count as a tap.
    static constexpr float kTapSlop = 12;

    explicit InputRouter(InputTargets targets = {}) : targets_(std::move(targets)) {}
    void SetTargets(InputTargets targets) { targets_ = std::move(targets); }

    void PointerDown(PointerId id, Vec2 pixel);
    void PointerMove(PointerId id, Vec2 pixel);
    void PointerUp(PointerId id, Vec2 pixel);
    /// Lets go of every pointer without taps or clicks (focus lost): controls get their up
    /// events, the UI its cancel.
    void CancelAll();
    /// Pointers currently down.
    std::size_t pointersDown() const { return pointers_.size(); }

private:
    enum class Owner { Overlay, Covered, Control, Ui, Free, Orbit };
    struct Pointer {
        PointerId id;
        Owner owner;
        bool uiPressed;  // the UI heard its down (a Free pointer may have been offered to it)
        Vec2 start;
        Vec2 last;
    };
    Pointer* Find(PointerId id);
    bool UiBusy() const;
    bool Covered() const { return targets_.covered && targets_.covered(); }

    InputTargets targets_;
    std::vector<Pointer> pointers_;
};

}  // namespace dovo
