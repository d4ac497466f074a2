#pragma once
// What the settings panel's two sliders store, and how the stored values reach the engine.
// "QualitySetting" 0, 1, 2 is the graphics slider at its minimum, at 1, at its maximum, i.e.
// the engine's quality levels 1, 2, 3; "SoundOnOrOff" 0 is sound off (the global audio pause
// on) and 1 sound on. The game applies both when it starts, before the first scene loads, so a
// player who turned the sound off does not hear the menu start up.
#include <optional>

namespace game {

/// The engine quality level a stored "QualitySetting" stands for (1..3), or none.
std::optional<int> QualityLevelOfSetting(int stored);

/// Sets the engine's quality level and the global audio pause from the store; a key that is
/// absent or holds no known value leaves the engine's start-up value.
void ApplyStoredSettings();

}  // namespace game
