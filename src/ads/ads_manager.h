#pragma once
// The ad manager: the one component through which the game uses the ad network. It lives for the
// whole run (it survives scene loads) and any code reaches it through AdsManager::Instance(): a
// process-wide manager (engine/app/process_manager.h).
// It configures every request (content rating, child-directed treatment, consent), initialises
// the network, keeps at most one loaded ad of each full-screen kind and loads a fresh one after
// every use or failure (retrying failed loads after 2, 4, 8, 16, 32 and then 64 s of game time),
// drives the banner slots by index, shows an interstitial after a one-second notice panel while
// the caller waits for MoveOnAfterAd(), and pays rewards through the reward dispatch.
//
// Banners and interstitials are shown only while the stored "IsAdRemoved" is exactly "No"; the
// two rewarded kinds ignore that key. Without the stored "IsPrivacyPolicyAccepted" = "Yes" every
// request carries "npa" = "1" and "rdp" = "1".
//
// Threads: every operation runs on the main thread. The network raises its callbacks on its own
// thread; each one is handed to the main thread before it touches anything, and does nothing
// if the manager is gone by then.
//
// Calling pattern of the scenes:
//   AdsManager::Instance().ShowInterstitial();       // then wait until MoveOnAfterAd() is true
//   AdsManager::Instance().ShowRewardedVideoAd();    // then set RewardedNo = 1
//   AdsManager::Instance().ShowBanner_Admob(1);      // HideBanner_Admob(1) when the panel goes
#include <optional>
#include <string>
#include <vector>

#include "ads/banner_admob.h"
#include "engine/adsdk/ads.h"
#include "engine/app/process_manager.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {
class GameObject;
}

namespace game {

class AdsManager : public dovo::Behaviour, public dovo::ProcessManager<AdsManager> {
    DOVO_COMPONENT(AdsManager)

    /// Highest content rating that requests allow; values outside G..MA ask for no limit.
    enum class MaximumAdContentRatting { G = 0, PG = 1, T = 2, MA = 3, Unspecified = 4 };

    // `instance` and Instance() are the process-wide manager's (engine/app/process_manager.h).
    // A manager that Instance() creates has no unit ids, banner slots or panel, so its loads
    // fail and keep retrying.

    // Scene data.
    MaximumAdContentRatting Macr = MaximumAdContentRatting::MA;
    std::vector<Banner_Admob> bannerAd_Admob;
    std::string InterstitialAdId_Admob;
    std::string RewardedAdId_Admob;
    std::string RewardedInterstitialAdId_Admob;
    /// Shown for one second before an interstitial; survives scene loads with the manager.
    dovo::Ref<dovo::GameObject> AdMayAppearPanel;

    /// Which reward the next dispatch pays: 1 coins (menu) or double coins (gameplay), 2 the
    /// rewarded-interstitial reward (menu); 0 none. Set by callers after a rewarded show.
    int RewardedNo = 0;

    /// Shows banner slot `BannerIndex` (loading it first if it has no view). Ignored while ads
    /// are off or for an index outside the slot array.
    void ShowBanner_Admob(int BannerIndex);
    /// Hides the view of slot `BannerIndex`, if it has one. Ignored as above.
    void HideBanner_Admob(int BannerIndex);
    /// Destroys the view of slot `BannerIndex`, if it has one. Ignored as above.
    void DestroyBanner_Admob(int BannerIndex);

    /// Starts the interstitial show path: clears the move-on flag and shows the panel at once,
    /// and after one second of real time shows the held interstitial or moves on. A request
    /// made while another is under way waits for that one's ad to close or fail first. While
    /// ads are off it moves on at once.
    void ShowInterstitial();
    /// The move-on flag: true once the interstitial asked for has closed, failed or not shown.
    bool MoveOnAfterAd();

    /// Load a fresh ad of the kind, destroying the one held (the interstitial only while ads
    /// are on). Failed loads are retried by themselves.
    void LoadInterstitialAd_Admob();
    void LoadRewardedAd_Admob();
    void LoadRewardedInterstitialAd_Admob();

    /// Shows the held rewarded ad, paying through the dispatch when the player earns it; with
    /// none ready it runs the dispatch at once and loads one.
    void ShowRewardedVideoAd();
    /// The same for the rewarded interstitial.
    void ShowRewardedInterstitialAd();
    /// True when no rewarded interstitial is held.
    bool IsRewardedInterstitialAdNull();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    template <class Ad>
    struct FullScreenKind;
    static const FullScreenKind<dovo::adsdk::InterstitialAd> kInterstitial;
    static const FullScreenKind<dovo::adsdk::RewardedAd> kRewarded;
    static const FullScreenKind<dovo::adsdk::RewardedInterstitialAd> kRewardedInterstitial;

    /// Hides the panel and lets the waiting caller move on.
    void AfterAd();
    /// Pays the reward that RewardedNo names in the active scene, then clears RewardedNo.
    void RewardedVideoAdResult();
    /// A request with the non-personalised extras unless the player consented.
    dovo::adsdk::AdRequest CreateAdmobAdRequest();
    /// The timed part of ShowInterstitial.
    dovo::Routine InterstitialHandler();

    void OnInitializationComplete();
    template <class Ad>
    void LoadFullScreenAd(const FullScreenKind<Ad>& kind);
    template <class Ad>
    void OnFullScreenAdLoaded(const FullScreenKind<Ad>& kind, std::optional<Ad> ad,
                              std::optional<dovo::adsdk::AdError> error);
    template <class Ad>
    void ShowRewardedKind(const FullScreenKind<Ad>& kind);
    void OnInterstitialDone();
    Banner_Admob* BannerSlot(int index);
    void KeepPanelWithManager();
    void SetPanelActive(bool active);

    std::optional<dovo::adsdk::InterstitialAd> interstitialAd_Admob;
    std::optional<dovo::adsdk::RewardedAd> rewardedAd_Admob;
    std::optional<dovo::adsdk::RewardedInterstitialAd> rewardedInterstitialAd_Admob;
    bool IsPrivacyPolicyAccepted = true;
    int ReloadInterstitialAdAttempts = 0;
    bool IsMoveOn = false;
    int ReloadRewardedAdAttempts = 0;
    int ReloadRewardedInterstitialAdAttempts = 0;
    bool interstitialUnderWay = false;  // a request between its notice and its ad's end
    int interstitialsWaiting = 0;       // requests queued behind the one under way
};

}  // namespace game
