/*
 * Keeps a button's tint in step with its state and turns clicks into events. Each setter stores
 * its flag and then calls ApplyTint, which works the colour out again from both flags. Click tests
 * IsPressable first, so a refused press runs no binding or listener.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"

namespace dovo {

void Button::Awake() {
    if (targetGraphic.IsNone()) targetGraphic = gameObject().GetComponent<Image>();
    ApplyTint();
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Drops the hold, so a button turned on again shows normalColor and not a stale pressedColor.
    if (!on) held_ = false;
    ApplyTint();
}

bool Button::IsPressable() const { return interactable_ && isActiveAndEnabled(); }

bool Button::Click() {
    if (!IsPressable()) return false;
    onClick.InvokeFrom(transform().Path());
    return true;
}

void Button::SetHeld(bool held) {
    held_ = held;
    ApplyTint();
}

Color Button::CurrentTint() const {
    // Tested before held_, so SetHeld(true) cannot hide the disabled look.
    if (!interactable_) return disabledColor;
    return held_ ? pressedColor : normalColor;
}

void Button::ApplyTint() {
    if (Image* image = targetGraphic.Get()) image->SetTint(CurrentTint());
}

namespace {
bool GetInteractable(const Button& button) { return button.interactable(); }
void SetInteractableFromData(Button& button, bool on) { button.SetInteractable(on); }
}  // namespace

DOVO_REFLECT(Button, type) {
    type.Base<Behaviour>()
        .Property<bool>("interactable", &GetInteractable, &SetInteractableFromData)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("onClick", &Button::onClick);
}

}  // namespace dovo
