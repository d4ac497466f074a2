/*
 * Carries the stored quality and sound into the engine at start-up through a registered hook, and
 * holds the setting-to-level mapping that the settings panel shares.
 */
#include "menu/stored_settings.h"

#include "engine/audio/audio.h"
#include "engine/app/app.h"
#include "engine/app/application.h"
#include "engine/store/prefs.h"
#include "state/progress_keys.h"

namespace game {

std::optional<int> QualityLevelOfSetting(int stored) {
    if (stored < 0 || stored > 2) return std::nullopt;
    return stored + 1;
}

void ApplyStoredSettings() {
    if (dovo::Prefs::HasKey(keys::QualitySetting)) {
        if (auto level = QualityLevelOfSetting(dovo::Prefs::GetInt(keys::QualitySetting)))
            dovo::Application::Get().SetQualityLevel(*level);
    }
    // The key is tested first, since an absent setting must not pass for a stored 0, which would
    // pause all sound.
    if (dovo::Prefs::HasKey(keys::SoundOnOrOff)) {
        const int sound = dovo::Prefs::GetInt(keys::SoundOnOrOff);
        if (sound == 0 || sound == 1) dovo::AudioSettings::SetPaused(sound == 0);
    }
}

}  // namespace game

namespace game {
namespace {

// Every run applies them once the store is open, before the first scene wakes.
[[maybe_unused]] const bool kAppliedAtStart = [] {
    // The constant exists for this side effect of its initialiser.
    dovo::App::RegisterStartHook([](dovo::App&) { ApplyStoredSettings(); });
    return true;
}();

}  // namespace
}  // namespace game
