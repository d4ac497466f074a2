#pragma once
// The main menu's manager. It owns the menu's panels and switches between them (hiding one
// scene object and showing another; nothing is created or destroyed): the title panel, the
// showroom, the mode and level panels, the settings, the exit question and the coin offer.
// When the scene starts it covers everything with the loading panel while the banners come up
// and, on every visit but the first of a run, an interstitial; after a return from the
// gameplay scene it then counts down five seconds to a rewarded interstitial. It pays the
// menu's two coin rewards (reached by the ad manager's reward dispatch), opens the app's store
// page for rating, and quits.
//
// The run flags it registers as its statics live in state/run_flags.h. Main thread only.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "state/run_flags.h"

namespace game {

class DovovOzuzuMainManager : public dovo::Behaviour {
    DOVO_COMPONENT(DovovOzuzuMainManager)

    /// The manager of the running menu; set when it wakes.
    static dovo::Ref<DovovOzuzuMainManager> Instance;

    // The run flags, under the names the rest of the game knows them by.
    static inline bool& isFromGamePlay = RunFlags::isFromGamePlay;
    static inline bool& isShowRewardedInter = RunFlags::isShowRewardedInter;
    static inline bool& isShowAd = RunFlags::isShowAd;
    static void ResetRunFlags() { RunFlags::Reset(); }

    // Scene data: the panels.
    dovo::Ref<dovo::GameObject> mainPanel;
    dovo::Ref<dovo::GameObject> vehicleSelectionPanel;
    dovo::Ref<dovo::GameObject> modeSelectionPanel;
    dovo::Ref<dovo::GameObject> levelSelectionPanel;
    dovo::Ref<dovo::GameObject> settingsPanel;
    dovo::Ref<dovo::GameObject> loadingPanel;
    dovo::Ref<dovo::GameObject> exitPanel;
    dovo::Ref<dovo::GameObject> adPanel;
    dovo::Ref<dovo::GameObject> levelSelectionContentAnimator;  // carries the grid's Animator

private:
    int totalCoins = 0;  // the balance as last read or written here

public:
    dovo::Ref<dovo::GameObject> RewardedInterPopup;  // holds the countdown text and skip button
    dovo::Ref<dovo::GameObject> CoinsRewardedMsg;
    dovo::Ref<dovo::Text> RewardedInterTimerText;

private:
    int RewardedInterTime = 5;  // seconds left in the countdown; not scene data

public:
    // Button handlers.
    void StartGame();
    void SelectVehicle();
    void Settings();
    void ExitGame();
    /// Ends the run in an orderly way; the store is flushed on the way out.
    void Yes();
    void No();
    void AdPanel();
    /// A rewarded ad; its reward (RewardedNo 1) is GetCoins.
    void WatchAd();
    void SkipAd();
    void OnSkipRewardedInterClick();
    /// Opens "market://details?id=" + the app's package identifier.
    void RateUs();
    /// A panel's back button; `panel` names the panel being left, compared exactly:
    /// "ModeSelectionPanel", "LevelSelectionPanel", "VehicleSelectionPanel", "SettingsPanel".
    void BackButton(std::string panel);
    /// The back button of whichever panel is showing (Escape in the window): the panel's own
    /// BackButton, No on the exit question, SkipAd on the coin offer, ExitGame on the title.
    void Back();

    // Rewards, paid by the ad manager's reward dispatch.
    /// The coin offer's reward: banner 1 hidden, 300 coins, the offer closed.
    void GetCoins();
    /// The rewarded interstitial's reward: 300 coins and the coins-rewarded message.
    void GiveReward();

    // Timed routines.
    /// The loading sequence: 2 s real, banners, the interstitial (not on a run's first
    /// visit), 3 s game, then the title panel and, after a return from gameplay, the countdown.
    dovo::Routine DisableLoadingPanel();
    /// The countdown popup: "VIDEO WILL START IN 05" .. "01", one game second each, then the
    /// rewarded interstitial (RewardedNo 2) unless it was skipped earlier in the run.
    dovo::Routine ShowRewardedInterstitialPopup();
    /// Shows `go` for 3 s of game time.
    dovo::Routine ShowNotification(dovo::Ref<dovo::GameObject> go);

protected:
    void Awake() override;
    void Start() override;

private:
    /// 300 coins on the stored balance, written back and shown on every coin text.
    void GiveCoinReward();
};

}  // namespace game
