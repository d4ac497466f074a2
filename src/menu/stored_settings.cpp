/*
 * Applies the stored graphics quality and sound choice to the engine at the start of a run,
 * without needing the settings panel or its sliders. A start hook calls ApplyStoredSettings, which
 * looks up each stored number's step and passes its effect to the matching ApplyEffect overload.
 */
#include "menu/stored_settings.h"

#include "engine/app/app.h"
#include "engine/app/app_services.h"
#include "engine/audio/audio.h"
#include "engine/store/prefs.h"

namespace game {
namespace {

template <class Effect>
void ApplyStored(dovo::World& world, const SliderSetting<Effect>& setting) {
    const dovo::Prefs prefs = dovo::Prefs::Of(world);
    // With nothing stored the engine keeps its current setting, and no default is written.
    if (!prefs.HasKey(setting.key)) return;
    if (const SliderStep<Effect>* step = setting.OfStored(prefs.GetInt(setting.key)))
        ApplyEffect(world, step->effect);
}

}  // namespace

// The ends come from the slider and the middle is fixed: a range of 0 to 2 gives 0, 1 and 2.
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

void ApplyEffect(dovo::World& world, QualityLevel effect) {
    dovo::AppServices::Of(world).SetQualityLevel(effect.level);
}

void ApplyEffect(dovo::World& world, AudioPause effect) {
    dovo::AudioSettings::Of(world).SetPaused(effect.paused);
}

void ApplyStoredSettings(dovo::World& world) {
    ApplyStored(world, kGraphicsQuality);
    ApplyStored(world, kSound);
}

}  // namespace game

namespace game {
namespace {

// Every run applies them once the store is open, before the first scene wakes.
[[maybe_unused]] const bool kAppliedAtStart = [] {
    // The hook is registered during static initialisation; the bool exists just to give that code
    // an initialiser to run in.
    dovo::App::RegisterStartHook([](dovo::App& app) { ApplyStoredSettings(app.world()); });
    return true;
}();

}  // namespace
}  // namespace game
