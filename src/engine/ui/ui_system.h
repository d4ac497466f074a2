#pragma once
// The world's UI service: the screen size every canvas scales to, and which control the
// pointer holds between press and release. One per world; the app installs it with the world.
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace dovo {

class Button;
class Slider;

/// What the pointer holds between PointerDown and PointerUp (engine/ui/hit_testing.h).
struct PointerCapture {
    Ref<Button> pressed;   // clicked on release if the pointer is still over it
    Ref<Slider> dragging;  // follows the pointer until release
};

class UiSystem final : public Subsystem {
public:
    /// Screen size until the platform tells another (the headless runner never does), pixels.
    static constexpr Vec2 kDefaultScreenSize{1280, 720};

    /// The world's UI service. The app's worlds have it from the start; a world built
    /// without the app (unit tests) gets it here when it is first asked for.
    static UiSystem& Of(World& world);
    /// The world's UI service, or null before its first use.
    static UiSystem* Find(const World& world);

    /// Screen (window drawable) size in pixels.
    Vec2 screenSize() const { return screenSize_; }
    /// Sets the screen size in pixels; a size below 1 pixel on either axis is logged and ignored.
    bool SetScreenSize(Vec2 pixels);

    PointerCapture& pointer() { return pointer_; }

private:
    Vec2 screenSize_ = kDefaultScreenSize;
    PointerCapture pointer_;
};

}  // namespace dovo
