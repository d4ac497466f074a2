/*
 * Converts between window pixels and the controls' reference pixels, and turns widget state into
 * quads, sprites and text. ControlsFrame::In derives one scale from the frame's height; drawing
 * multiplies by it and hit testing divides by it, so a picture and its touch area coincide only
 * when both use the same frame. Widgets are drawn in list order and searched in reverse, so the
 * one drawn last is found first.
 */
#include "engine/vehicle/drive_controls_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/builtin_sprites.h"
#include "engine/ui/ui_draw.h"

namespace dovo {
namespace {

constexpr Color kFill{0.05f, 0.07f, 0.1f, 0.38f};
constexpr Color kFillHeld{0.05f, 0.07f, 0.1f, 0.6f};
constexpr Color kRim{1, 1, 1, 0.55f};
constexpr Color kRimHeld{1, 1, 1, 0.95f};
constexpr Color kGas{0.35f, 0.85f, 0.4f, 1};
constexpr Color kBrake{0.95f, 0.35f, 0.3f, 1};

UiTexture Sprite(const char* name) { return SpriteTexture(BuiltinSprite(name)); }

// The largest square in the middle of `r`.
DrawRect Square(const DrawRect& r, float share = 1) {
    // `share` shrinks the square about the same centre: 0.55 of a 240 x 300 rectangle gives a side
    // of 132.
    const float side = std::min(r.width, r.height) * share;
    return {r.center().x - side / 2, r.center().y - side / 2, side, side};
}

// Corners of a square of `side` about `centre`, turned `degrees` clockwise on screen.
std::array<Vec2, 4> Turned(Vec2 centre, float side, float degrees) {
    // With y running down, this rotation is clockwise for positive degrees: at 90 the top-left
    // corner (-h, -h) lands at the top right, (h, -h). Unturned, the corners run bottom-left,
    // top-left, top-right, bottom-right.
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a), h = side / 2;
    auto at = [&](float x, float y) { return centre + Vec2{x * c - y * s, x * s + y * c}; };
    return {at(-h, h), at(-h, -h), at(h, -h), at(h, h)};
}

void Label(UiDrawList& list, const DrawRect& box, const char* text, float size,
           const Color& color) {
    UiTextDraw t;
    t.corners = UiCorners(box);
    t.text = text;
    t.color = color;
    t.style.fontSize = std::round(size);
    t.style.align = TextAnchor::MiddleCenter;
    t.style.bold = true;
    t.style.wrap = false;
    list.AddText(std::move(t));
}

// Rounded corners in proportion to the control, whatever the window's size.
void Rounded(UiDrawList& list, const DrawRect& r, const Color& color) {
    // A control 240 pixels on its shorter side passes 1.5 here, and one half that size 0.75.
    DrawSlicedSprite(list, r, BuiltinSprite("rounded"), color, std::min(r.width, r.height) / 160);
}

void ArrowButton(UiDrawList& list, const DrawRect& r, bool held, float degrees) {
    Rounded(list, r, held ? kFillHeld : kFill);
    const DrawRect icon = Square(r, 0.55f);
    list.AddQuad(Turned(icon.center(), icon.width, degrees), held ? kRimHeld : kRim,
                 Sprite("arrow"));
}

void Pedal(UiDrawList& list, const DrawRect& r, bool held, const Color& tint, const char* text) {
    Rounded(list, r, held ? kFillHeld : kFill);
    // The tint's own alpha is ignored; the bar's opacity depends only on whether the pedal is
    // held.
    const Color bar{tint.r, tint.g, tint.b, held ? 0.95f : 0.6f};
    const float inset = std::min(r.width, r.height) * 0.12f;
    Rounded(list, {r.x + inset, r.y + r.height - inset * 1.6f, r.width - 2 * inset, inset * 0.6f},
            bar);
    // The label's box ends where the bar begins, so the text is centred in the space above it. For
    // a 240 x 240 pedal the inset is 28.8, the box is 193.92 high and the font size is min(48,
    // 38.4), rounded to 38.
    Label(list, {r.x, r.y, r.width, r.height - inset * 1.6f}, text,
          std::min(r.width * 0.2f, r.height * 0.16f), held ? kRimHeld : kRim);
}

void Wheel(UiDrawList& list, const DrawRect& r, const ControlWidget& w) {
    const DrawRect face = Square(r);
    // The touch id decides, not the finger's position, since a finger may slide off the wheel and
    // still turn it.
    const bool held = w.touchId != -1;
    list.AddRect(face, held ? kFillHeld : kFill, Sprite("circle"));
    list.AddRect(face, held ? kRimHeld : kRim, Sprite("ring"));
    // A grip at the top of the rim and a spoke across show how far the wheel is turned.
    const Vec2 c = face.center();
    const float radius = face.width * 0.44f, a = glm::radians(w.wheelAngle);
    // Unit vector from the hub to the grip: (0, -1), the top of the window, at 0 degrees and (1,
    // 0), the right, at 90.
    const Vec2 up{std::sin(a), -std::cos(a)};
    list.AddQuad(Turned(c + up * radius, face.width * 0.14f, w.wheelAngle), kGas, Sprite("circle"));
    const Vec2 across{up.y * -1, up.x};
    // This is half the bar's thickness, because it is laid off on both sides of the centre line.
    const float spoke = face.width * 0.035f;
    const std::array<Vec2, 4> bar = {
        c - across * radius * 0.9f + up * spoke, c - across * radius * 0.9f - up * spoke,
        c + across * radius * 0.9f - up * spoke, c + across * radius * 0.9f + up * spoke};
    list.AddQuad(bar, held ? kRimHeld : kRim);
    list.AddRect(Square(face, 0.22f), held ? kRimHeld : kRim, Sprite("circle"));
}

void Stick(UiDrawList& list, const DrawRect& r, const ControlWidget& w) {
    const DrawRect base = Square(r);
    const bool held = w.touchId != -1;
    list.AddRect(base, held ? kFillHeld : kFill, Sprite("circle"));
    list.AddRect(base, held ? kRimHeld : kRim, Sprite("ring"));
    // The stick's y is up; window pixels run down.
    const Vec2 knob = base.center() + Vec2{w.stick.x, -w.stick.y} * (base.width / 2);
    // At full deflection the knob's centre lies on the base's edge, so 0.21 of the base's width
    // reaches outside the widget's rectangle.
    const float side = base.width * 0.42f;
    list.AddRect({knob.x - side / 2, knob.y - side / 2, side, side}, held ? kRimHeld : kRim,
                 Sprite("circle"));
}

}  // namespace

ControlsFrame ControlsFrame::In(const DrawRect& area) {
    ControlsFrame f;
    f.area = area;
    // The floor of one pixel keeps the scale above zero, because layoutWidth and
    // WindowToControlPoint divide by it. A frame 540 pixels high gets 0.5.
    f.scale = std::max(area.height, 1.0f) / OnScreenControls::kReferenceResolution.y;
    return f;
}

float ControlsFrame::layoutWidth() const { return area.width / scale; }

Vec2 WindowToControlPoint(Vec2 pixel, const ControlsFrame& frame) {
    // Inverse of ControlRectInWindow: with the frame at (100, 0) and scale 0.5, pixel (300, 375)
    // becomes (400, 750).
    return (pixel - Vec2{frame.area.x, frame.area.y}) / frame.scale;
}

DrawRect ControlRectInWindow(const ScreenRect& rect, const ControlsFrame& frame) {
    const float k = frame.scale;
    return {frame.area.x + rect.x * k, frame.area.y + rect.y * k, rect.w * k, rect.h * k};
}

const ControlWidget* ControlAt(const OnScreenControls& controls, Vec2 pixel,
                               const ControlsFrame& frame) {
    const Vec2 p = WindowToControlPoint(pixel, frame);
    const auto& widgets = controls.widgets();
    // The same reverse order as OnScreenControls::TouchDown, so both pick the same widget where
    // two overlap. The pointer refers into the controls' own list and must not be kept across
    // SetScheme.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (it->rect.Contains(p)) return &*it;
    return nullptr;
}

void DrawDriveControls(const OnScreenControls& controls, const ControlsFrame& frame,
                       UiDrawList& list) {
    for (const ControlWidget& w : controls.widgets()) {
        const DrawRect r = ControlRectInWindow(w.rect, frame);
        switch (w.kind) {
            case ControlWidgetKind::SteerLeft:
                // Buttons show `pressed` rather than the touch id, so one dims when its finger
                // slides off, although the finger still holds it.
                ArrowButton(list, r, w.pressed, -90);
                break;
            case ControlWidgetKind::SteerRight:
                ArrowButton(list, r, w.pressed, 90);
                break;
            case ControlWidgetKind::Accelerate:
                Pedal(list, r, w.pressed, kGas, "GAS");
                break;
            case ControlWidgetKind::Brake:
                Pedal(list, r, w.pressed, kBrake, "BRAKE");
                break;
            case ControlWidgetKind::SteeringWheel:
                Wheel(list, r, w);
                break;
            case ControlWidgetKind::Joystick:
                Stick(list, r, w);
                break;
        }
    }
}

}  // namespace dovo
