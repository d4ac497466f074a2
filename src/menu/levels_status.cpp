/*
 * Draws the level grid from the progress store and records which level to play. SetLevelsStatus
 * sets locks and badges, then hands over to GetMaxLevelCompletedIndex for the default level; a
 * click on a level replaces that default. The choice passes to the gameplay scene through the
 * stored "SelectedLevel", so PlayLevel takes no level and starts the loading routine directly.
 */
#include "menu/levels_status.h"

#include <string>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "menu/dovov_ozuzu_main_manager.h"
#include "menu/gameplay_loading.h"
#include "menu/menu_panels.h"
#include "state/progress_keys.h"

namespace game {
namespace {

// A direct child by name (a deeper object of that name does not count).
dovo::GameObject* Child(const dovo::GameObject& level, const char* name) {
    dovo::Transform* child = level.transform().Find(name);
    return child && child->parent() == &level.transform() ? &child->gameObject() : nullptr;
}

void ShowChild(const dovo::GameObject& level, const char* name, bool shown) {
    if (dovo::GameObject* child = Child(level, name)) child->SetActive(shown);
}

}  // namespace

void LevelsStatus::Start() { SetLevelsStatus(); }

void LevelsStatus::SetLevelsStatus() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    // Level 1 is unlocked before the loop, which reads the flag back from the store; done
    // afterwards, a first run would draw it locked.
    if (!Levels.empty() && Levels.front())
        prefs.SetInt(keys::LevelUnlocked(Levels.front()->name()), 1);
    for (const auto& entry : Levels) {
        dovo::GameObject* level = entry.Get();
        if (!level) continue;
        const bool unlocked = prefs.GetInt(keys::LevelUnlocked(level->name()), 0) == 1;
        if (auto* button = level->GetComponent<dovo::Button>()) button->SetInteractable(unlocked);
        ShowChild(*level, "Lock", !unlocked);
        // The badge is switched on here and never off, so it relies on starting hidden. A level
        // marked completed but not unlocked gets no badge.
        if (unlocked && prefs.GetInt(keys::LevelCompleted(level->name()), 0) == 1)
            ShowChild(*level, "Completed", true);
    }
    GetMaxLevelCompletedIndex();
}

void LevelsStatus::GetMaxLevelCompletedIndex() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        const dovo::GameObject* level = Levels[i].Get();
        // An unset entry is passed over but still counts as a position, so the numbers of later
        // levels do not shift.
        if (!level || prefs.GetInt(keys::LevelCompleted(level->name()), 0) != 0) continue;
        MaxLevelUnlockedIndex = static_cast<int>(i);
        ShowChild(*level, "Glow", true);
        // The index counts from 0 and the stored level from 1. With levels 1 and 2 completed the
        // loop stops at i = 2, and "SelectedLevel" becomes 3.
        prefs.SetInt(keys::SelectedLevel, MaxLevelUnlockedIndex + 1);
        return;
    }
    // Every level completed: no default, and "SelectedLevel" keeps what it holds.
    MaxLevelUnlockedIndex = static_cast<int>(Levels.size());
}

// Completion flags are left alone, so the default level found by the second setup is still the
// first one not completed.
void LevelsStatus::UnlockAllLevels() {
    for (const auto& level : Levels)
        if (level) dovo::Prefs::Of(world()).SetInt(keys::LevelUnlocked(level->name()), 1);
    SetLevelsStatus();
}

void LevelsStatus::OnLevelButtonClick(int level) {
    // The range is checked before anything is stored or indexed: level 0 would become index -1,
    // which turns into a huge number when cast to std::size_t.
    if (level < 1 || level > static_cast<int>(Levels.size())) {
        dovo::LogError("LevelsStatus: level " + std::to_string(level) +
                       " is not in Levels (there are " + std::to_string(Levels.size()) +
                       "); nothing is selected");
        return;
    }
    dovo::Prefs::Of(world()).SetInt(keys::SelectedLevel, level);
    // The mark is cleared on the whole grid because it may sit on the default level or on an
    // earlier pick, and its place is not remembered.
    for (const auto& entry : Levels)
        if (entry) ShowChild(*entry, "Glow", false);
    if (const dovo::GameObject* chosen = Levels[static_cast<std::size_t>(level - 1)].Get())
        ShowChild(*chosen, "Glow", true);
}

// Without a manager the loading panel is skipped, but the banner and the loading routine still go
// ahead.
void LevelsStatus::PlayLevel() {
    if (const DovovOzuzuMainManager* menu = DovovOzuzuMainManager::Instance.Get())
        Show(menu->loadingPanel, true);
    AdsManager::Instance().ShowBanner_Admob(kPanelBanner);
    StartCoroutine(LoadNextScene());
}

dovo::Routine LevelsStatus::LoadNextScene() { return LoadGameplayAfterAd(world()); }

DOVO_REFLECT(LevelsStatus, type) {
    using M = LevelsStatus;
    type.Base<dovo::Behaviour>()
        .Field("Levels", &M::Levels)
        .State("MaxLevelUnlockedIndex", &M::MaxLevelUnlockedIndex)
        .Method("SetLevelsStatus", &M::SetLevelsStatus)
        .Method("GetMaxLevelCompletedIndex", &M::GetMaxLevelCompletedIndex)
        .Method("UnlockAllLevels", &M::UnlockAllLevels)
        .Method("OnLevelButtonClick", &M::OnLevelButtonClick)
        .Method("PlayLevel", &M::PlayLevel)
        .Method("LoadNextScene", &M::LoadNextScene);
}

}  // namespace game
