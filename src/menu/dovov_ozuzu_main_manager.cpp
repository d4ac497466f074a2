/*
 * Drives the main menu as a set of panels of which the buttons hide one and show the next. Start
 * covers the menu with the loading panel, and a routine lifts it after the banners and a possible
 * interstitial. The back key runs the same methods as the buttons, picked by what is visible.
 * Rewards come back from the ads through callbacks that Awake registers, and they end in one
 * method that pays, stores and shows the coins. The flags in RunFlags are static, so they carry
 * over from one visit to the menu to the next.
 */
#include "menu/dovov_ozuzu_main_manager.h"

#include "ads/ads_manager.h"
#include "ads/reward_targets.h"
#include "engine/app/app_services.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/store/prefs.h"
#include "menu/coins_manager.h"
#include "menu/menu_panels.h"
#include "state/coin_balance.h"
#include "state/progress_keys.h"

namespace game {

dovo::Ref<DovovOzuzuMainManager> DovovOzuzuMainManager::Instance;

namespace {

constexpr int kTopBanner = 0;
// Paid by both rewards, the ad panel's and the popup's.
constexpr int kCoinReward = 300;
constexpr const char* kRatingAddress = "market://details?id=";
// The last 0 is the first digit of the number shown: with 5 seconds left the text ends in 05. This
// fits counts from 1 to 9.
constexpr const char* kCountdownText = "VIDEO WILL START IN 0";

AdsManager& Ads() { return AdsManager::Instance(); }

// Asks for the state in the hierarchy, so a panel under a hidden parent counts as hidden, as does
// one the scene left unset.
bool Visible(const dovo::Ref<dovo::GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

void DovovOzuzuMainManager::Awake() {
    Instance = this;
    // The callbacks capture nothing and look up Instance when they run, so a reward that arrives
    // while no menu exists does nothing.
    RewardTargets::Set(RewardTarget::MainManagerGetCoins, *this, [] {
        if (Instance) Instance->GetCoins();
    });
    RewardTargets::Set(RewardTarget::MainManagerGiveReward, *this, [] {
        if (Instance) Instance->GiveReward();
    });
}

void DovovOzuzuMainManager::Start() {
    Instance = this;
    // The gameplay scene may have left time stopped behind one of its panels.
    world().time().timeScale = 1;
    totalCoins = dovo::Prefs::Of(world()).GetInt(keys::Coins);
    // Stays up until DisableLoadingPanel hides it; until then Back does nothing.
    Show(loadingPanel, true);
    StartCoroutine(DisableLoadingPanel());
}

void DovovOzuzuMainManager::Update() {
    // The device's back key (Escape, a pad's East button): once a press, never for a key held
    // down from before, since an action is pressed only in the frame it went down.
    if (dovo::Input::Of(world()).Pressed(dovo::Action::Back)) Back();
}

// ----- panels ------------------------------------------------------------------------------

void DovovOzuzuMainManager::StartGame() {
    // No banner call: neither of these two panels shows the panel banner. Those that do hide it
    // again on the way back.
    Show(mainPanel, false);
    Show(vehicleSelectionPanel, true);
}

void DovovOzuzuMainManager::SelectVehicle() {
    Show(vehicleSelectionPanel, false);
    Show(modeSelectionPanel, true);
    Ads().ShowBanner_Admob(kPanelBanner);
}

void DovovOzuzuMainManager::Settings() {
    Show(mainPanel, false);
    Show(settingsPanel, true);
    Ads().ShowBanner_Admob(kPanelBanner);
}

void DovovOzuzuMainManager::ExitGame() {
    Show(mainPanel, false);
    Show(exitPanel, true);
    Ads().ShowBanner_Admob(kPanelBanner);
}

void DovovOzuzuMainManager::Yes() { dovo::AppServices::Of(world()).Quit(); }

void DovovOzuzuMainManager::No() {
    Show(exitPanel, false);
    Show(mainPanel, true);
    Ads().HideBanner_Admob(kPanelBanner);
}

// Hides nothing, since this panel lies over the one beneath; SkipAd and GetCoins close it.
void DovovOzuzuMainManager::AdPanel() {
    Show(adPanel, true);
    Ads().ShowBanner_Admob(kPanelBanner);
}

void DovovOzuzuMainManager::WatchAd() {
    // The ad panel stays open here, so without a reward the player can try again or skip.
    AdsManager& ads = Ads();
    ads.ShowRewardedVideoAd();
    // Only after the call: a request that finds no ad dispatches before it returns.
    ads.RewardedNo = 1;
}

void DovovOzuzuMainManager::SkipAd() {
    Show(adPanel, false);
    Ads().HideBanner_Admob(kPanelBanner);
}

void DovovOzuzuMainManager::OnSkipRewardedInterClick() {
    isShowRewardedInter = false;
    Show(RewardedInterPopup, false);
    Ads().HideBanner_Admob(kPanelBanner);
}

void DovovOzuzuMainManager::RateUs() {
    dovo::AppServices& app = dovo::AppServices::Of(world());
    app.OpenURL(kRatingAddress + app.identifier());
}

// The names must match exactly; any other string does nothing.
void DovovOzuzuMainManager::BackButton(std::string panel) {
    if (panel == "ModeSelectionPanel") {
        Show(modeSelectionPanel, false);
        Show(vehicleSelectionPanel, true);
        Ads().HideBanner_Admob(kPanelBanner);
    } else if (panel == "LevelSelectionPanel") {
        // The banner is left alone; it is hidden one step later, when the mode selection is left
        // for the vehicle selection.
        Show(levelSelectionPanel, false);
        Show(modeSelectionPanel, true);
    } else if (panel == "VehicleSelectionPanel") {
        Show(vehicleSelectionPanel, false);
        Show(mainPanel, true);
    } else if (panel == "SettingsPanel") {
        Show(settingsPanel, false);
        Show(mainPanel, true);
        Ads().HideBanner_Admob(kPanelBanner);
    }
}

void DovovOzuzuMainManager::Back() {
    // Overlays first: they lie over the panel beneath. Nothing goes back while loading.
    if (Visible(loadingPanel)) return;
    if (Visible(adPanel)) return SkipAd();
    if (Visible(RewardedInterPopup)) return OnSkipRewardedInterClick();
    // Each case returns, so one press closes one layer. On the main panel a press opens the exit
    // panel, and the next press, landing here, closes it again.
    if (Visible(exitPanel)) return No();
    if (Visible(levelSelectionPanel)) return BackButton("LevelSelectionPanel");
    if (Visible(modeSelectionPanel)) return BackButton("ModeSelectionPanel");
    if (Visible(vehicleSelectionPanel)) return BackButton("VehicleSelectionPanel");
    if (Visible(settingsPanel)) return BackButton("SettingsPanel");
    if (Visible(mainPanel)) return ExitGame();
}

// ----- rewards -----------------------------------------------------------------------------

void DovovOzuzuMainManager::GetCoins() {
    Ads().HideBanner_Admob(kPanelBanner);
    GiveCoinReward();
    Show(adPanel, false);
}

// Closes no panel: the popup is hidden by its own routine. The message is shown for three seconds.
void DovovOzuzuMainManager::GiveReward() {
    GiveCoinReward();
    StartCoroutine(ShowNotification(CoinsRewardedMsg));
}

// With 200 coins in the store and 500 left in totalCoins, the reward is added to 200. The sum is
// stored before it is shown, and totalCoins then agrees with both.
void DovovOzuzuMainManager::GiveCoinReward() {
    // The stored balance, not totalCoins: a purchase in this visit changed only the store.
    totalCoins = AddCoins(dovo::Prefs::Of(world()).GetInt(keys::Coins), kCoinReward);
    dovo::Prefs::Of(world()).SetInt(keys::Coins, totalCoins);
    ShowCoinBalance(totalCoins, "DovovOzuzuMainManager");
}

// ----- routines ----------------------------------------------------------------------------

dovo::Routine DovovOzuzuMainManager::DisableLoadingPanel() {
    // Real time, while the wait of 3 further down counts game time and relies on the time scale of
    // 1 set by Start. Together they keep the loading panel up for at least about five seconds.
    co_await dovo::WaitForSecondsRealtime(2);
    Ads().ShowBanner_Admob(kTopBanner);
    Ads().ShowBanner_Admob(kPanelBanner);
    // A false flag skips the interstitial for one visit only, as it is set back to true right
    // after.
    if (isShowAd) {
        Ads().ShowInterstitial();
        // Holds the loading panel until the ads manager says to move on, so the menu does not open
        // under the ad.
        co_await dovo::WaitUntil([] { return AdsManager::Instance().MoveOnAfterAd(); });
    }
    isShowAd = true;
    co_await dovo::WaitForSeconds(3);
    Show(loadingPanel, false);
    Show(mainPanel, true);
    Ads().HideBanner_Admob(kPanelBanner);
    // Cleared as it is used, so one return from play brings the popup up once. It starts after the
    // main panel is shown, over which it lies.
    if (isFromGamePlay) {
        isFromGamePlay = false;
        StartCoroutine(ShowRewardedInterstitialPopup());
    }
}

dovo::Routine DovovOzuzuMainManager::ShowRewardedInterstitialPopup() {
    Show(RewardedInterPopup, true);
    Ads().ShowBanner_Admob(kPanelBanner);
    // Shown first, then lowered: from 3 the text reads 03, 02, 01 for a second each, and 00 never
    // appears. The counter is a member and is not reset here.
    while (RewardedInterTime > 0) {
        SetText(RewardedInterTimerText, kCountdownText + std::to_string(RewardedInterTime));
        --RewardedInterTime;
        co_await dovo::WaitForSeconds(1);
    }
    // Read once, here: a skip during the countdown leaves it running unseen, without an ad.
    if (isShowRewardedInter) {
        AdsManager& ads = Ads();
        ads.ShowRewardedInterstitialAd();
        ads.RewardedNo = 2;
    }
    // Needed when the countdown ran out; after a skip the popup is hidden already.
    Show(RewardedInterPopup, false);
}

// Takes `go` by value: the routine goes on after its caller has returned, when a reference to an
// argument could be dangling.
dovo::Routine DovovOzuzuMainManager::ShowNotification(dovo::Ref<dovo::GameObject> go) {
    Show(go, true);
    co_await dovo::WaitForSeconds(3);
    Show(go, false);
}

// The three flags are declared in RunFlags but registered under this type's name.
DOVO_REFLECT(DovovOzuzuMainManager, type) {
    using M = DovovOzuzuMainManager;
    type.Base<dovo::Behaviour>()
        .Static("Instance", &M::Instance)
        .Static("isFromGamePlay", &RunFlags::isFromGamePlay)
        .Static("isShowRewardedInter", &RunFlags::isShowRewardedInter)
        .Static("isShowAd", &RunFlags::isShowAd)
        .Field("mainPanel", &M::mainPanel)
        .Field("vehicleSelectionPanel", &M::vehicleSelectionPanel)
        .Field("modeSelectionPanel", &M::modeSelectionPanel)
        .Field("levelSelectionPanel", &M::levelSelectionPanel)
        .Field("settingsPanel", &M::settingsPanel)
        .Field("loadingPanel", &M::loadingPanel)
        .Field("exitPanel", &M::exitPanel)
        .Field("adPanel", &M::adPanel)
        .Field("levelSelectionContentAnimator", &M::levelSelectionContentAnimator)
        .State("totalCoins", &M::totalCoins)
        .Field("RewardedInterPopup", &M::RewardedInterPopup)
        .Field("CoinsRewardedMsg", &M::CoinsRewardedMsg)
        .Field("RewardedInterTimerText", &M::RewardedInterTimerText)
        .State("RewardedInterTime", &M::RewardedInterTime)
        .Method("StartGame", &M::StartGame)
        .Method("SelectVehicle", &M::SelectVehicle)
        .Method("Settings", &M::Settings)
        .Method("ExitGame", &M::ExitGame)
        .Method("Yes", &M::Yes)
        .Method("No", &M::No)
        .Method("AdPanel", &M::AdPanel)
        .Method("WatchAd", &M::WatchAd)
        .Method("SkipAd", &M::SkipAd)
        .Method("OnSkipRewardedInterClick", &M::OnSkipRewardedInterClick)
        .Method("RateUs", &M::RateUs)
        .Method("BackButton", &M::BackButton)
        .Method("Back", &M::Back)
        .Method("GetCoins", &M::GetCoins)
        .Method("GiveReward", &M::GiveReward)
        .Method("DisableLoadingPanel", &M::DisableLoadingPanel)
        .Method("ShowRewardedInterstitialPopup", &M::ShowRewardedInterstitialPopup);
}

}  // namespace game
