#pragma once
// Sorts pointer events (mouse and every finger, in window pixels) into what the game reads:
//   - a pointer pressed on the vehicle's on-screen controls belongs to them until it lifts
//     (each finger on its own, so steering and pedals work together);
//   - a press that lifts within kTapSlop pixels of where it went down is a tap for the UI;
//   - a press that travels further, not over the UI, drags the chase camera around.
// Platform-neutral: the SDL backend feeds it, tests feed it directly.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/input_state.h"

namespace dovo {

using PointerId = std::int64_t;
inline constexpr PointerId kMousePointer = -1;

/// Where the router sends what it sorted; unset targets are skipped.
struct InputTargets {
    /// A tap at a window pixel; the UI presses its top-most interactable button there.
    std::function<void(Vec2 pixel)> tap;
    /// Whether a pixel is over an interactable UI item (a press there never orbits).
    std::function<bool(Vec2 pixel)> overUi;
    /// A camera drag: pixels moved since the previous move (x right, y down).
    std::function<void(Vec2 delta)> orbit;
    /// On-screen controls: return true from controlDown to own the pointer.
    std::function<bool(PointerId, Vec2 pixel)> controlDown;
    std::function<void(PointerId, Vec2 pixel)> controlMove;
    std::function<void(PointerId, Vec2 pixel)> controlUp;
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
    /// Lets go of every pointer without taps (focus lost): controls get their up events.
    void CancelAll();
    /// Pointers currently down.
    std::size_t pointersDown() const { return pointers_.size(); }

    /// The keyboard and gamepad state of this frame.
    void SetDrive(const InputState& drive) { drive_ = drive; }
    const InputState& drive() const { return drive_; }

private:
    enum class Owner { Pending, Control, Ui, Orbit };
    struct Pointer {
        PointerId id;
        Owner owner;
        Vec2 start;
        Vec2 last;
    };
    Pointer* Find(PointerId id);

    InputTargets targets_;
    std::vector<Pointer> pointers_;
    InputState drive_;
};

}  // namespace dovo
