// The level outcome, the second half of the gameplay manager (DovovOzuzuGameManager): what
// happens when a level of the level mode is won or lost, from the panels to the store.
//
// A level is won when the level handler has read the vehicle's report of the pickup that met
// its target, or of the dropoff at the dropoff point: it starts GarbageCollectionStatus, whose
// panel's Done starts LevelComplete, which pays 300 coins per level number, unlocks the next
// level (SaveGameStatus) and flushes the store; a rewarded ad on the complete panel doubles the
// balance (DoubleCoins, called by the ad manager's reward dispatch). A level is lost when the
// level handler's countdown runs out: it starts LevelFail. Either outcome settles the level
// once (DecideOutcome); the other routine then does nothing.
//
// The routines wait on real time, so they run on behind the stopped game. Main thread only.
#include <cstdint>
#include <string>

#include "ads/ads_manager.h"
#include "ads/reward_targets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/scene_steps.h"
#include "gameplay/trash_vehicle_level_handler.h"
#include "state/progress_keys.h"

namespace game {
namespace {

constexpr int kCoinsPerLevel = 300;

TrashVehicleLevelHandler* LevelHandler() { return TrashVehicleLevelHandler::Instance.Get(); }

}  // namespace

bool DovovOzuzuGameManager::DecideOutcome(LevelOutcome outcome) {
    // A level has one outcome: a win that comes after a time-out (a sequence that runs on real
    // time behind the fail panel) or a time-out after a win does nothing.
    if (levelOutcome != LevelOutcome::Open) return false;
    levelOutcome = outcome;
    // The countdown stops with the outcome, also when a script starts a routine directly.
    if (TrashVehicleLevelHandler* handler = LevelHandler()) handler->isStartTimer = false;
    return true;
}

void DovovOzuzuGameManager::SetPlayTimeScale(double scale) {
    playTimeScale = scale;
    world().time().timeScale = scale;
}

dovo::Routine DovovOzuzuGameManager::GarbageCollectionStatus() {
    if (!DecideOutcome(LevelOutcome::Won)) co_return;
    AdsManager::Instance().ShowInterstitial();
    AdsManager::Instance().ShowBanner_Admob(kPanelsBanner);
    SetPlayTimeScale(0);
    co_await dovo::WaitForSecondsRealtime(2);
    Show(playPanel, false);
    Show(engineSound, false);
    Show(garbageCollectionPanel, true);
    Play(levelCompleteSound);
    if (TrashVehicleLevelHandler* handler = LevelHandler())
        SetText(garbageCollectionText, handler->garbageCollectionStatus);
}

void DovovOzuzuGameManager::Done() {
    AdsManager::Instance().HideBanner_Admob(kPanelsBanner);
    Show(garbageCollectionPanel, false);
    StartCoroutine(LevelComplete());
}

dovo::Routine DovovOzuzuGameManager::LevelComplete() {
    AdsManager::Instance().ShowBanner_Admob(kPanelsBanner);
    SetPlayTimeScale(0);
    co_await dovo::WaitForSecondsRealtime(2);
    Show(levelCompletePanel, true);
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    levelCoins = Clamp32(std::int64_t{kCoinsPerLevel} * selectedLevel);
    SetText(coinsText, std::to_string(levelCoins));
    totalCoins = Clamp32(std::int64_t{prefs.GetInt(keys::Coins)} + levelCoins);
    prefs.SetInt(keys::Coins, totalCoins);
    SetText(totalCoinsText, std::to_string(totalCoins));
    SaveGameStatus();
}

void DovovOzuzuGameManager::SaveGameStatus() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    const int s = prefs.GetInt(keys::SelectedLevel);
    NextLevelIndex = s;
    const int n = static_cast<int>(levels.size());
    const auto levelObject = [this](int level) -> const dovo::GameObject* {
        return levels[static_cast<std::size_t>(level - 1)].Get();
    };
    // Marks level k completed (and says so in the log) unless it already is.
    const auto markCompleted = [&prefs](const dovo::GameObject& level) {
        const std::string key = keys::LevelCompleted(level.name());
        if (prefs.GetInt(key) != 0) return;
        prefs.SetInt(key, 1);
        dovo::LogDebug(key);
    };
    if (s >= 1 && s < n) {
        const dovo::GameObject* next = levelObject(s + 1);
        const dovo::GameObject* current = levelObject(s);
        if (next && current) {
            const std::string unlockKey = keys::LevelUnlocked(next->name());
            if (prefs.GetInt(unlockKey) == 0) {
                prefs.SetInt(unlockKey, 1);
                markCompleted(*current);
            }
        }
    } else if (s == n && n > 0) {
        if (const dovo::GameObject* last = levelObject(n)) markCompleted(*last);
        Show(nextButton, false);
    } else {
        dovo::LogError("DovovOzuzuGameManager: SelectedLevel " + std::to_string(s) +
                       " names no level; no level key is written");
    }
    // The level's coins and the unlock become durable together.
    prefs.Flush();
}

dovo::Routine DovovOzuzuGameManager::LevelFail() {
    if (!DecideOutcome(LevelOutcome::Lost)) co_return;
    co_await dovo::WaitForSecondsRealtime(2);
    Play(levelFailSound);
    // Not 0: the scene goes on at a thousandth of its speed behind the panel.
    SetPlayTimeScale(0.001);
    Show(levelFailPanel, true);
    AdsManager::Instance().ShowInterstitial();
    AdsManager::Instance().ShowBanner_Admob(kPanelsBanner);
}

void DovovOzuzuGameManager::ShowAdForCoins() {
    AdsManager& ads = AdsManager::Instance();
    ads.ShowRewardedVideoAd();
    ads.RewardedNo = 1;
}

void DovovOzuzuGameManager::ListenForDoubleCoins() {
    RewardTargets::Set(RewardTarget::GameManagerDoubleCoins, *this, [] {
        if (Instance) Instance->DoubleCoins();
    });
}

void DovovOzuzuGameManager::DoubleCoins() {
    totalCoins = Clamp32(std::int64_t{totalCoins} * 2);
    SetText(totalCoinsText, std::to_string(totalCoins));
    dovo::Prefs::Of(world()).SetInt(keys::Coins, totalCoins);
    Show(doubleCoinsButton, false);
}

}  // namespace game
