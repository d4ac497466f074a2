#pragma once
// The world's UI service: the screen size every canvas scales to, which control the pointer
// holds between press and release, the one way the UI clicks a button (for a pointer or a key,
// engine/ui/key_shortcut.h), and what lies over every canvas. One per world; the app installs
// it with the world.
#include <functional>
#include <utility>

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

    /// Clicks `button` for the player (a pointer let go on it, or its key): Button::Click, then
    /// the click listener. Returns whether it clicked.
    bool Click(Button& button);
    /// Called after every click the player makes through the UI (the window sounds it); an
    /// empty function removes it.
    void SetClickListener(std::function<void()> listener) { clickListener_ = std::move(listener); }

    /// What lies over every canvas and takes the taps it covers (the ad stand-in's test ads):
    /// `covers(screenPoint, screenSize)` in screen pixels. Keys press no button it covers.
    void SetOverlay(std::function<bool(Vec2, Vec2)> covers) { overlay_ = std::move(covers); }
    /// Whether the overlay covers `screenPoint` (never without one).
    bool OverlayCovers(Vec2 screenPoint) const {
        return overlay_ && overlay_(screenPoint, screenSize_);
    }

    /// Step 0, after the input: the key shortcuts whose keys went down (engine/ui/key_shortcut.h).
    void ReadInput(World& world) override;

private:
    Vec2 screenSize_ = kDefaultScreenSize;
    PointerCapture pointer_;
    std::function<void()> clickListener_;
    std::function<bool(Vec2, Vec2)> overlay_;
};

}  // namespace dovo
