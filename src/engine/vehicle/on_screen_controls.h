#pragma once
// The on-screen driving controls of the mobile control schemes, as plain data: which widgets
// the current scheme shows, where (in reference pixels, origin top-left, y down), and what the
// player's fingers are doing to them. The frontend draws this and feeds it touches; the vehicle
// reads steer() and throttle() from it.
//
// The reference space is always 1080 pixels tall, as wide as the screen's shape makes it
// (1920 at 16:9, SetLayoutWidth): the steering sits in the bottom-left corner and the pedals in
// the bottom-right, each kept at its distance from its own edge, so on any shape the controls
// keep their size and stay in their corners.
//
// Every scheme has the same two pedals on the right: Accelerate (throttle +1) and Brake
// (throttle -1: brakes while rolling forward, then reverses). The schemes differ in steering:
//   0 arrows          SteerLeft and SteerRight buttons on the left;
//   1 tilt            the accelerometer (SetTilt), no steering widget;
//   2 steering wheel  a wheel on the left, turned by dragging around its centre;
//   3 joystick        a stick on the left, its sideways offset steers.
// Neutral is no finger down (and the device level, for tilt): steer 0, throttle 0.
#include <vector>

#include "engine/core/math.h"

namespace dovo {

enum class ControlScheme { Arrows = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

enum class ControlWidgetKind { SteerLeft, SteerRight, Accelerate, Brake, SteeringWheel, Joystick };

struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size, reference pixels
    bool Contains(const Vec2& p) const {
        return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h;
    }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

struct ControlWidget {
    ControlWidgetKind kind = ControlWidgetKind::Accelerate;
    ScreenRect rect;
    bool pressed = false;  // a finger holds it (buttons: and is inside it)
    int touchId = -1;      // the finger that holds it, or -1
    Vec2 stick{0, 0};      // joystick: knob offset, unit disc, +x right, +y up
    float wheelAngle = 0;  // steering wheel: degrees turned, + clockwise (right)
};

class OnScreenControls {
public:
    /// The design's screen: the controls' places are drawn on it (16:9).
    static constexpr Vec2 kReferenceResolution{1920, 1080};
    static constexpr float kWheelMaxAngle = 135;   // degrees of wheel for full lock
    static constexpr float kStickDeadZone = 0.1f;  // of the knob's travel
    static constexpr float kTiltDeadZone = 0.05f;  // g
    static constexpr float kTiltFullLock = 0.5f;   // g (about 30 degrees of roll)

    explicit OnScreenControls(ControlScheme scheme = ControlScheme::Arrows);

    /// Shows the widgets of `scheme`; every finger is released.
    void SetScheme(ControlScheme scheme);
    /// The width of the reference space (its height is kReferenceResolution.y): a screen's
    /// width over its height times 1080. Widths below the two corners' needs are raised to
    /// it. The widgets move with their edges; fingers stay on them.
    void SetLayoutWidth(float width);
    float layoutWidth() const { return layoutWidth_; }
    ControlScheme scheme() const { return scheme_; }
    /// The widgets shown now, in drawing order.
    const std::vector<ControlWidget>& widgets() const { return widgets_; }
    /// The shown widget of that kind, or null.
    const ControlWidget* Find(ControlWidgetKind kind) const;

    /// A finger `id` touches the screen at `pos` (reference pixels); it holds the widget under it.
    void TouchDown(int id, const Vec2& pos);
    /// Finger `id` moves; a button it holds is pressed only while the finger is inside it.
    void TouchMove(int id, const Vec2& pos);
    /// Finger `id` lifts; what it held goes back to neutral.
    void TouchUp(int id);
    /// Lifts every finger (focus lost, pause, scheme change).
    void ReleaseAll();

    /// Lateral acceleration of the device in g: -1 rolled fully left .. +1 fully right.
    void SetTilt(float x);
    float tilt() const { return tilt_; }

    /// -1..1, +1 = right.
    float steer() const;
    /// -1..1.
    float throttle() const;

private:
    ControlWidget* Held(int id);
    void Drag(ControlWidget& w, const Vec2& pos);

    void Place();

    ControlScheme scheme_;
    float layoutWidth_ = kReferenceResolution.x;
    std::vector<ControlWidget> widgets_;
    Vec2 wheelGrip_{0, 0};  // where the finger on the wheel was last
    float tilt_ = 0;
};

}  // namespace dovo
