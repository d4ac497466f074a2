#include "menu/stored_settings.h"

#include "engine/app/app.h"
#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/store/prefs.h"

namespace game {
namespace {

template <class Effect>
void ApplyStored(const SliderSetting<Effect>& setting) {
    if (!dovo::Prefs::HasKey(setting.key)) return;
    if (const SliderStep<Effect>* step = setting.OfStored(dovo::Prefs::GetInt(setting.key)))
        ApplyEffect(step->effect);
}

}  // namespace

float SliderValue(const dovo::Slider& slider, SliderStop stop) {
    switch (stop) {
        case SliderStop::Minimum:
            return slider.minValue;
        case SliderStop::One:
            return 1.0f;
        case SliderStop::Maximum:
            return slider.maxValue;
    }
    return slider.minValue;
}

void ApplyEffect(QualityLevel effect) { dovo::Application::Get().SetQualityLevel(effect.level); }

void ApplyEffect(AudioPause effect) { dovo::AudioSettings::SetPaused(effect.paused); }

void ApplyStoredSettings() {
    ApplyStored(kGraphicsQuality);
    ApplyStored(kSound);
}

}  // namespace game

namespace game {
namespace {

// Every run applies them once the store is open, before the first scene wakes.
[[maybe_unused]] const bool kAppliedAtStart = [] {
    dovo::App::RegisterStartHook([](dovo::App&) { ApplyStoredSettings(); });
    return true;
}();

}  // namespace
}  // namespace game
