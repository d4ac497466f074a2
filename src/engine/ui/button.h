#pragma once
// A button: a tap on it (or on anything below it in the hierarchy that catches taps) calls its
// onClick event, while it is interactable, enabled and active in the hierarchy. Its target
// image (by default the Image on its own object) is tinted with normalColor, pressedColor
// while held, or disabledColor while not interactable.
//
//   {"type": "Button", "interactable": true,
//    "onClick": [{"target": "GameManager", "component": "DovovOzuzuGameManager",
//                 "method": "PickupTrash"}]}
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

class Image;

class Button final : public Behaviour {
    DOVO_COMPONENT(Button)

    Event<> onClick;
    Ref<Image> targetGraphic;  // tinted by state; the Image of this object when unset at wake
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    bool interactable() const { return interactable_; }
    /// Turns taps on or off and retints the target image.
    void SetInteractable(bool on);
    /// Interactable, enabled and active in the hierarchy: a tap would press it.
    bool IsPressable() const;

    /// Presses the button: when pressable, calls the onClick bindings in order, then the
    /// listeners; returns whether it did.
    bool Click();

    /// The pointer is held down on the button (only its tint changes); set by the pointer.
    void SetHeld(bool held);
    /// The tint the target image gets now.
    Color CurrentTint() const;

protected:
    void Awake() override;

private:
    void ApplyTint();
    bool interactable_ = true;
    bool held_ = false;
};

}  // namespace dovo
