#pragma once
// Every key of the progress store, its type and default, in one place. Components name keys
// through these constants; composed keys are built by the functions below, from the name of a
// scene object with a suffix appended directly (no separator, case kept).
#include <string>
#include <string_view>

namespace game {

namespace keys {

// Integers.
inline constexpr std::string_view Coins = "Coins";                      // coin balance; absent = 0
inline constexpr std::string_view SelectedVehicle = "SelectedVehicle";  // 0-based; absent = 0
inline constexpr std::string_view CurrentMode = "CurrentMode";          // 1 levels, 2 open world
inline constexpr std::string_view SelectedLevel = "SelectedLevel";      // 1-based level number
inline constexpr std::string_view Control = "Control";                  // control scheme 0..3
inline constexpr std::string_view QualitySetting = "QualitySetting";    // slider 0..2
inline constexpr std::string_view SoundOnOrOff = "SoundOnOrOff";        // 0 off, 1 on
// Strings.
inline constexpr std::string_view Gdpr = "Gdpr";  // "ShowRelevant" / "ShowLessRelevant"
inline constexpr std::string_view IsAdRemoved = "IsAdRemoved";  // "No" = ads on
inline constexpr std::string_view IsPrivacyPolicyAccepted = "IsPrivacyPolicyAccepted";  // "Yes"

// Values.
inline constexpr int LevelMode = 1;
inline constexpr int OpenWorldMode = 2;
inline constexpr std::string_view ShowRelevant = "ShowRelevant";
inline constexpr std::string_view ShowLessRelevant = "ShowLessRelevant";
inline constexpr std::string_view AdsOn = "No";  // the only value of IsAdRemoved that keeps ads on
inline constexpr std::string_view PolicyAccepted = "Yes";  // the only accepted value
inline constexpr std::string_view PolicyDefault = "No";    // read default of the policy key

// Composed keys. 1 means unlocked / completed / owned, although "IsLock" and "IsLocked" name
// the locked state: stored data relies on it.
inline std::string LevelUnlocked(std::string_view levelName) {
    return std::string(levelName) + "IsLock";
}
inline std::string LevelCompleted(std::string_view levelName) {
    return std::string(levelName) + "IsCompleted";
}
inline std::string VehicleOwned(std::string_view vehicleName) {
    return std::string(vehicleName) + "IsLocked";
}

}  // namespace keys

}  // namespace game
