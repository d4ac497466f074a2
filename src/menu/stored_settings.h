#pragma once
// The two settings that a slider of the settings panel keeps, the graphics quality
// ("QualitySetting") and the sound ("SoundOnOrOff"), and the one place that says what each
// position of their slider stores and does: the tables kGraphicsQuality and kSound below. A
// slider has a few named positions (its minimum, the value 1, its maximum); each stands for one
// stored value and has one effect on the engine (a quality level, the global audio pause).
//
// The settings panel moves its sliders to the stored positions and stores the positions the
// player picks (game_setting.h); the game applies the stored effects when it starts, before its
// first frame, so a player who turned the sound off does not hear the menu start up.
// Main thread only.
#include <span>
#include <string_view>

#include "engine/ui/slider.h"
#include "state/progress_keys.h"

namespace game {

/// A named position of a settings slider.
enum class SliderStop { Minimum, One, Maximum };

/// The slider's value at `stop`: its minimum, 1, or its maximum.
float SliderValue(const dovo::Slider& slider, SliderStop stop);

/// The effect of a graphics position: the engine's quality level (project.json's list).
struct QualityLevel {
    int level;
};
/// The effect of a sound position: the global audio pause.
struct AudioPause {
    bool paused;
};
/// Does to the engine of `world` what a position does.
void ApplyEffect(dovo::World& world, QualityLevel effect);
void ApplyEffect(dovo::World& world, AudioPause effect);

/// One position of a setting's slider: where it stands, the value stored for it, what it does.
template <class Effect>
struct SliderStep {
    SliderStop stop;
    int stored;
    Effect effect;
};

/// A setting kept by a slider and stored under `key`.
template <class Effect>
struct SliderSetting {
    std::string_view key;
    std::span<const SliderStep<Effect>> steps;  // compared with the slider in this order

    /// The step the slider stands at, compared exactly, the first that matches; null when it
    /// stands between them.
    const SliderStep<Effect>* AtSlider(const dovo::Slider& slider) const {
        for (const SliderStep<Effect>& step : steps)
            if (slider.value() == SliderValue(slider, step.stop)) return &step;
        return nullptr;
    }
    /// The step a stored value stands for; null for a value that none has.
    const SliderStep<Effect>* OfStored(int stored) const {
        for (const SliderStep<Effect>& step : steps)
            if (step.stored == stored) return &step;
        return nullptr;
    }
};

inline constexpr SliderStep<QualityLevel> kGraphicsQualitySteps[] = {
    {SliderStop::Minimum, 0, {1}},
    {SliderStop::One, 1, {2}},
    {SliderStop::Maximum, 2, {3}},
};
inline constexpr SliderSetting<QualityLevel> kGraphicsQuality{keys::QualitySetting,
                                                              kGraphicsQualitySteps};

inline constexpr SliderStep<AudioPause> kSoundSteps[] = {
    {SliderStop::Minimum, 0, {true}},
    {SliderStop::Maximum, 1, {false}},
};
inline constexpr SliderSetting<AudioPause> kSound{keys::SoundOnOrOff, kSoundSteps};

/// Sets the quality level and the global audio pause of `world` from its store; a key that is
/// absent or holds no known value leaves the engine's start-up value. Every app does this once
/// it has opened, before the first scene loads.
void ApplyStoredSettings(dovo::World& world);

}  // namespace game
