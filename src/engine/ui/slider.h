#pragma once
// A slider from minValue to maxValue, left to right. value is kept inside the range (and
// rounded to a whole number with wholeNumbers) whenever it is read, so data may list the fields
// in any order. Setting a different value calls onValueChanged with it. The optional fillRect
// and handleRect follow the value: the fill's right anchor and the handle's anchors move to
// the value's fraction of the range.
//
//   {"type": "Slider", "minValue": 0, "maxValue": 2, "wholeNumbers": true, "value": 1,
//    "onValueChanged": [{"target": "Settings", "component": "GameSetting",
//                        "method": "ChangeGraphics"}]}
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

class RectTransform;

class Slider final : public Behaviour {
    DOVO_COMPONENT(Slider)

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;  // passes the new value
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    /// The value, within the range (the range's ends in either order) and rounded to the
    /// nearest whole number, halves to even, with wholeNumbers.
    float value() const { return Constrain(value_); }
    /// Sets the value (constrained as above) and, when that changes it, calls onValueChanged.
    /// NaN is ignored.
    void SetValue(float value);
    /// Sets the value without calling onValueChanged (for code that restores a state).
    void SetValueWithoutNotify(float value);
    /// The value as a fraction 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Interactable, enabled and active in the hierarchy: the pointer can move it.
    bool IsPressable() const;
    /// Moves the value to where a screen point lies along the slider's rectangle (notifies on
    /// change); ignored while not pressable.
    void SetValueFromScreenPoint(Vec2 screenPoint);

    /// Moves fillRect and handleRect to the value; done by every set and once a frame.
    void UpdateVisuals();

protected:
    void Awake() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }

private:
    float Constrain(float raw) const;
    bool Set(float raw, bool notify);
    float value_ = 0;
    bool interactable_ = true;
};

}  // namespace dovo
