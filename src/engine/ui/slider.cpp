/*
 * Keeps a slider's number within its range and shows it by moving the anchors of a fill and a
 * handle. Drags, fractions and plain values all end in Set, which stores the value, refreshes the
 * visuals and then reports a change. Values from data take the same path without the report.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/rect_transform.h"

namespace dovo {

float Slider::Constrain(float raw) const {
    // The bounds are sorted because std::clamp needs the lower one first, so a reversed range
    // still works.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float v = std::clamp(raw, lo, hi);
    // For example, 2.5 becomes 2 and 3.5 becomes 4.
    if (wholeNumbers) v = std::nearbyint(v);  // the default rounding mode: halves to even
    return v;
}

bool Slider::Set(float raw, bool notify) {
    // NaN would pass through the clamp, so it is refused and the old value stays.
    if (std::isnan(raw)) return false;
    const float before = value();
    value_ = raw;
    const float after = value();
    UpdateVisuals();
    // Compares what value() reads, not the raw input, so dragging past an end does not fire again.
    // The visuals are already up to date when handlers run.
    if (notify && after != before) onValueChanged.InvokeFrom(transform().Path(), after);
    return after != before;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    // A reversed range works too: from 10 to 0, value 7 gives -3 / -10 = 0.3. An empty range gives
    // 0 instead of dividing by zero.
    return span == 0 || std::isnan(span) ? 0.0f
                                         : std::clamp((value() - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

bool Slider::IsPressable() const { return interactable_ && isActiveAndEnabled(); }

void Slider::SetValueFromScreenPoint(Vec2 screenPoint) {
    if (!IsPressable()) return;
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const RectLayout layout = rt->Layout();
    const auto local = layout.ScreenToLocal(screenPoint);
    if (!local || layout.rect.width() == 0) return;
    // With rect.min.x = -100 and width 200, a local x of 50 gives 150 / 200 = 0.75; points beyond
    // the ends are clamped.
    SetNormalizedValue((local->x - layout.rect.min.x) / layout.rect.width());
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both anchors meet at n, so the handle keeps its width from sizeDelta, while the fill
        // stretches from 0 to n.
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

namespace {
bool GetInteractable(const Slider& s) { return s.interactable(); }
void SetInteractableFromData(Slider& s, bool on) { s.SetInteractable(on); }
float GetValue(const Slider& s) { return s.value(); }
// Silent, so loading a value does not fire onValueChanged.
void SetValueFromData(Slider& s, float v) { s.SetValueWithoutNotify(v); }
}  // namespace

DOVO_REFLECT(Slider, type) {
    type.Base<Behaviour>()
        .Property<bool>("interactable", &GetInteractable, &SetInteractableFromData)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property<float>("value", &GetValue, &SetValueFromData)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
}

}  // namespace dovo
