/*
 * Turns the mode picked on the panel into the next step. PlayMode writes the pick to the progress
 * store; OnPlayButtonClicked reads it back and either swaps the mode panel for the level grid or
 * starts the routine that loads gameplay. The two handlers share nothing but that stored number.
 * The panels belong to the main manager, so Play needs its Instance and does nothing without it.
 */
#include "menu/dovov_ozuzu_mode_selection.h"

#include "ads/ads_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/reflect.h"
#include "engine/store/prefs.h"
#include "menu/dovov_ozuzu_main_manager.h"
#include "menu/gameplay_loading.h"
#include "menu/menu_panels.h"
#include "state/progress_keys.h"

namespace game {
namespace {

constexpr float kGridAnimationSeconds = 4;

void EnableContentAnimator(const DovovOzuzuMainManager& menu, bool enabled) {
    if (!menu.levelSelectionContentAnimator) return;
    if (auto* animator = menu.levelSelectionContentAnimator->GetComponent<dovo::Animator>())
        animator->SetEnabled(enabled);
}

}  // namespace

// The number is stored unchecked; one that is neither mode sends Play to its default case.
void DovovOzuzuModeSelection::PlayMode(int mode) {
    dovo::Prefs::Of(world()).SetInt(keys::CurrentMode, mode);
}

void DovovOzuzuModeSelection::OnPlayButtonClicked() {
    DovovOzuzuMainManager* menu = DovovOzuzuMainManager::Instance.Get();
    if (!menu) return;
    switch (dovo::Prefs::Of(world()).GetInt(keys::CurrentMode)) {
        case keys::LevelMode:
            Show(menu->modeSelectionPanel, false);
            Show(menu->levelSelectionPanel, true);
            AdsManager::Instance().HideBanner_Admob(kPanelBanner);
            EnableContentAnimator(*menu, true);
            // The method is named by a string, so this text and the name registered below must
            // change together.
            Invoke("DisableLevelSelectionContentAnimator", kGridAnimationSeconds);
            break;
        case keys::OpenWorldMode:
            Show(menu->loadingPanel, true);
            AdsManager::Instance().ShowBanner_Admob(kPanelBanner);
            StartCoroutine(LoadGamePlayScene());
            break;
        default:
            break;  // no mode picked yet: Play does nothing
    }
}

// The manager is looked up afresh because seconds have passed since Play and it may be gone by
// now.
void DovovOzuzuModeSelection::DisableLevelSelectionContentAnimator() {
    if (const DovovOzuzuMainManager* menu = DovovOzuzuMainManager::Instance.Get())
        EnableContentAnimator(*menu, false);
}

dovo::Routine DovovOzuzuModeSelection::LoadGamePlayScene() { return LoadGameplayAfterAd(world()); }

DOVO_REFLECT(DovovOzuzuModeSelection, type) {
    using M = DovovOzuzuModeSelection;
    type.Base<dovo::Behaviour>()
        .Method("PlayMode", &M::PlayMode)
        .Method("OnPlayButtonClicked", &M::OnPlayButtonClicked)
        .Method("DisableLevelSelectionContentAnimator", &M::DisableLevelSelectionContentAnimator)
        .Method("LoadGamePlayScene", &M::LoadGamePlayScene);
}

}  // namespace game
