#include "ads/ads_manager.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "ads/reward_targets.h"
#include "engine/adsdk/handle_codec.h"
#include "engine/adsdk/sdk.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/prefs.h"
#include "state/progress_keys.h"

namespace game {

using dovo::adsdk::AdError;
using dovo::adsdk::AdRequest;
using dovo::adsdk::FullScreenEvents;
using dovo::adsdk::InterstitialAd;
using dovo::adsdk::LoadCallback;
using dovo::adsdk::RewardedAd;
using dovo::adsdk::RewardedInterstitialAd;
using dovo::adsdk::Sdk;

// What differs between the three full-screen kinds; everything else they share.
template <class Ad>
struct AdsManager::FullScreenKind {
    std::optional<Ad> AdsManager::*ad;
    int AdsManager::*attempts;
    std::string AdsManager::*unitId;
    const char* load;  // the registered load operation, rescheduled by name after a failure
    void (Sdk::*sdkLoad)(std::string, const AdRequest&, LoadCallback<Ad>);
    void (AdsManager::*afterShow)();  // on the closed and on the failed event
};

const AdsManager::FullScreenKind<InterstitialAd> AdsManager::kInterstitial{
    &AdsManager::interstitialAd_Admob,
    &AdsManager::ReloadInterstitialAdAttempts,
    &AdsManager::InterstitialAdId_Admob,
    "LoadInterstitialAd_Admob",
    &Sdk::LoadInterstitialAd,
    &AdsManager::OnInterstitialDone};
const AdsManager::FullScreenKind<RewardedAd> AdsManager::kRewarded{
    &AdsManager::rewardedAd_Admob,
    &AdsManager::ReloadRewardedAdAttempts,
    &AdsManager::RewardedAdId_Admob,
    "LoadRewardedAd_Admob",
    &Sdk::LoadRewardedAd,
    &AdsManager::LoadRewardedAd_Admob};
const AdsManager::FullScreenKind<RewardedInterstitialAd> AdsManager::kRewardedInterstitial{
    &AdsManager::rewardedInterstitialAd_Admob,
    &AdsManager::ReloadRewardedInterstitialAdAttempts,
    &AdsManager::RewardedInterstitialAdId_Admob,
    "LoadRewardedInterstitialAd_Admob",
    &Sdk::LoadRewardedInterstitialAd,
    &AdsManager::LoadRewardedInterstitialAd_Admob};

DOVO_REFLECT(AdsManager, type) {
    using Rating = AdsManager::MaximumAdContentRatting;
    dovo::RegisterEnum<Rating>({{"G", Rating::G},
                                {"PG", Rating::PG},
                                {"T", Rating::T},
                                {"MA", Rating::MA},
                                {"Unspecified", Rating::Unspecified}});
    type.Base<dovo::Behaviour>()
        .Static("instance", &AdsManager::instance)
        .Field("Macr", &AdsManager::Macr)
        .Field("bannerAd_Admob", &AdsManager::bannerAd_Admob)
        .Field("InterstitialAdId_Admob", &AdsManager::InterstitialAdId_Admob)
        .Field("RewardedAdId_Admob", &AdsManager::RewardedAdId_Admob)
        .Field("RewardedInterstitialAdId_Admob", &AdsManager::RewardedInterstitialAdId_Admob)
        .State("interstitialAd_Admob", &AdsManager::interstitialAd_Admob)
        .State("rewardedAd_Admob", &AdsManager::rewardedAd_Admob)
        .State("rewardedInterstitialAd_Admob", &AdsManager::rewardedInterstitialAd_Admob)
        .Field("AdMayAppearPanel", &AdsManager::AdMayAppearPanel)
        .State("IsPrivacyPolicyAccepted", &AdsManager::IsPrivacyPolicyAccepted)
        .State("RewardedNo", &AdsManager::RewardedNo)
        .State("ReloadInterstitialAdAttempts", &AdsManager::ReloadInterstitialAdAttempts)
        .State("IsMoveOn", &AdsManager::IsMoveOn)
        .State("ReloadRewardedAdAttempts", &AdsManager::ReloadRewardedAdAttempts)
        .State("ReloadRewardedInterstitialAdAttempts",
               &AdsManager::ReloadRewardedInterstitialAdAttempts)
        .Method("ShowBanner_Admob", &AdsManager::ShowBanner_Admob)
        .Method("HideBanner_Admob", &AdsManager::HideBanner_Admob)
        .Method("DestroyBanner_Admob", &AdsManager::DestroyBanner_Admob)
        .Method("ShowInterstitial", &AdsManager::ShowInterstitial)
        .Method("MoveOnAfterAd", &AdsManager::MoveOnAfterAd)
        .Method("LoadInterstitialAd_Admob", &AdsManager::LoadInterstitialAd_Admob)
        .Method("LoadRewardedAd_Admob", &AdsManager::LoadRewardedAd_Admob)
        .Method("LoadRewardedInterstitialAd_Admob", &AdsManager::LoadRewardedInterstitialAd_Admob)
        .Method("ShowRewardedVideoAd", &AdsManager::ShowRewardedVideoAd)
        .Method("ShowRewardedInterstitialAd", &AdsManager::ShowRewardedInterstitialAd)
        .Method("IsRewardedInterstitialAdNull", &AdsManager::IsRewardedInterstitialAdNull)
        .Method("AfterAd", &AdsManager::AfterAd)
        .Method("RewardedVideoAdResult", &AdsManager::RewardedVideoAdResult)
        .Method("CreateAdmobAdRequest", &AdsManager::CreateAdmobAdRequest)
        .Method("InterstitialHandler", &AdsManager::InterstitialHandler);
}

namespace {

constexpr const char* kMainMenuScene = "DovovOzuzuMainMenu";
constexpr const char* kGameplayScene = "DovovOzuzuGameplay";

// The network calls back on its own thread; this is the only way its callbacks reach the game:
// each hands its work to the main-thread queue of the manager's world, taken when the request
// was made, and the work runs in frame step 2 (or right after the SDK's clock advance). The
// queue outlives the callbacks: the world's ad network stops its thread before the queue goes.
void HandToMainThread(dovo::MainThreadQueue* queue, std::function<void()> work) {
    queue->Post(std::move(work));
}

// Banners and interstitials only while the stored key is exactly "No".
bool AdsAreOn(const dovo::World& world) {
    return dovo::Prefs::Of(world).GetString(keys::IsAdRemoved) == keys::AdsOn;
}

bool StoredConsent(const dovo::World& world) {
    return dovo::Prefs::Of(world).GetString(keys::IsPrivacyPolicyAccepted, keys::PolicyDefault) ==
           keys::PolicyAccepted;
}

dovo::adsdk::MaxAdContentRating ToSdkRating(AdsManager::MaximumAdContentRatting rating) {
    using Rating = AdsManager::MaximumAdContentRatting;
    using Sdk = dovo::adsdk::MaxAdContentRating;
    switch (rating) {
        case Rating::G:
            return Sdk::G;
        case Rating::PG:
            return Sdk::PG;
        case Rating::T:
            return Sdk::T;
        case Rating::MA:
            return Sdk::MA;
        default:
            return Sdk::Unspecified;
    }
}

// 2, 4, 8, 16, 32 and then 64 seconds after the first, second, ... failure in a row.
float ReloadDelay(int failures) { return static_cast<float>(1 << std::clamp(failures, 0, 6)); }

}  // namespace

// ----- creation and lifecycle ------------------------------------------------------------------

void AdsManager::Awake() {
    // A later scene's manager: the first one keeps its ads and configuration.
    if (!ClaimInstance(*this)) return;
    KeepPanelWithManager();
    if (!dovo::Prefs::Of(world()).HasKey(keys::IsAdRemoved))
        dovo::Prefs::Of(world()).SetString(keys::IsAdRemoved, keys::AdsOn);
    IsPrivacyPolicyAccepted = StoredConsent(world());
    // A slot shown before the network is ready must not ask for personalised ads on consent
    // the player never gave; initialisation sets the same flag again from the store.
    for (Banner_Admob& slot : bannerAd_Admob)
        slot.IsPrivacyPolicyAcceptedBanner = IsPrivacyPolicyAccepted;
}

void AdsManager::Start() {
    dovo::adsdk::RequestConfiguration configuration;
    configuration.maxAdContentRating = ToSdkRating(Macr);
    configuration.sameAppKeyEnabled = IsPrivacyPolicyAccepted;
    configuration.tagForChildDirectedTreatment = dovo::adsdk::TagForChildDirectedTreatment::False;
    Sdk& sdk = Sdk::Of(world());
    sdk.SetRequestConfiguration(configuration);
    sdk.Initialize([self = dovo::Ref<AdsManager>(this),
                    queue = &world().mainThread()](const dovo::adsdk::InitializationStatus&) {
        HandToMainThread(queue, [self] {
            if (AdsManager* manager = self.Get()) manager->OnInitializationComplete();
        });
    });
}

void AdsManager::OnDestroy() {
    // The manager owns what it loaded; nothing of it may outlive it on screen.
    if (interstitialAd_Admob) interstitialAd_Admob->Destroy();
    if (rewardedAd_Admob) rewardedAd_Admob->Destroy();
    if (rewardedInterstitialAd_Admob) rewardedInterstitialAd_Admob->Destroy();
    for (Banner_Admob& slot : bannerAd_Admob) slot.DestroyBanner();
}

void AdsManager::OnInitializationComplete() {
    if (AdsAreOn(world())) {
        const bool consent = StoredConsent(world());
        for (Banner_Admob& slot : bannerAd_Admob) {
            slot.IsPrivacyPolicyAcceptedBanner = consent;
            slot.LoadBannerAd(Sdk::Of(world()));
        }
        LoadInterstitialAd_Admob();
    }
    LoadRewardedAd_Admob();
    LoadRewardedInterstitialAd_Admob();
}

void AdsManager::KeepPanelWithManager() {
    dovo::GameObject* panel = AdMayAppearPanel.Get();
    if (!panel) return;
    dovo::Transform& panelRoot = panel->transform().root();
    if (&panelRoot == &transform().root()) return;  // it goes wherever the manager goes
    if (&panelRoot != &panel->transform())
        dovo::LogWarning("AdsManager: AdMayAppearPanel \"" + panel->transform().Path() +
                         "\" lies outside the manager's object; all of \"" +
                         panelRoot.gameObject().name() + "\" now survives scene loads");
    world().DontDestroyOnLoad(*panel);
}

void AdsManager::SetPanelActive(bool active) {
    if (dovo::GameObject* panel = AdMayAppearPanel.Get()) panel->SetActive(active);
}

// ----- requests and loads ------------------------------------------------------------------

AdRequest AdsManager::CreateAdmobAdRequest() {
    AdRequest request;
    if (!IsPrivacyPolicyAccepted) {
        request.AddExtra("npa", "1");
        request.AddExtra("rdp", "1");
    }
    return request;
}

void AdsManager::LoadInterstitialAd_Admob() {
    if (!AdsAreOn(world())) return;
    LoadFullScreenAd(kInterstitial);
}

void AdsManager::LoadRewardedAd_Admob() { LoadFullScreenAd(kRewarded); }

void AdsManager::LoadRewardedInterstitialAd_Admob() { LoadFullScreenAd(kRewardedInterstitial); }

template <class Ad>
void AdsManager::LoadFullScreenAd(const FullScreenKind<Ad>& kind) {
    std::optional<Ad>& held = this->*kind.ad;
    if (held) {
        held->Destroy();
        held.reset();
    }
    (Sdk::Of(world()).*kind.sdkLoad)(
        this->*kind.unitId, CreateAdmobAdRequest(),
        [self = dovo::Ref<AdsManager>(this), queue = &world().mainThread(), &kind](
            std::optional<Ad> ad, std::optional<AdError> error) {
            HandToMainThread(queue, [self, &kind, ad, error]() mutable {
                AdsManager* manager = self.Get();
                if (!manager) {
                    if (ad) ad->Destroy();  // nobody is left to show it
                    return;
                }
                manager->OnFullScreenAdLoaded(kind, std::move(ad), std::move(error));
            });
        });
}

template <class Ad>
void AdsManager::OnFullScreenAdLoaded(const FullScreenKind<Ad>& kind, std::optional<Ad> ad,
                                      std::optional<AdError> error) {
    if (!ad || error) {
        if (ad) ad->Destroy();
        CancelInvoke(kind.load);
        int& attempts = this->*kind.attempts;
        ++attempts;
        Invoke(kind.load, ReloadDelay(attempts));
        return;
    }
    this->*kind.attempts = 0;
    CancelInvoke(kind.load);
    std::optional<Ad>& held = this->*kind.ad;
    // Two loads of a kind can be under way (a retry and a load after a show); the newer ad
    // replaces the older, which is freed rather than left loaded where nothing can reach it.
    if (held && !(*held == *ad)) held->Destroy();
    held = std::move(ad);

    auto afterShow = [self = dovo::Ref<AdsManager>(this), queue = &world().mainThread(), &kind] {
        HandToMainThread(queue, [self, &kind] {
            if (AdsManager* manager = self.Get()) (manager->*kind.afterShow)();
        });
    };
    FullScreenEvents events;
    events.onAdFullScreenContentClosed = afterShow;
    events.onAdFullScreenContentFailed = [afterShow](const AdError&) { afterShow(); };
    held->SetEvents(std::move(events));
}

// ----- interstitial ----------------------------------------------------------------------

void AdsManager::ShowInterstitial() {
    if (AdsAreOn(world())) {
        StartCoroutine(InterstitialHandler());
    } else {
        AfterAd();
    }
}

dovo::Routine AdsManager::InterstitialHandler() {
    IsMoveOn = false;
    SetPanelActive(true);
    // A request that finds an earlier one under way (its notice or its ad on screen) waits for
    // it: going on would destroy the ad on screen and move its caller on while it is still up.
    if (interstitialUnderWay) {
        ++interstitialsWaiting;
        while (interstitialUnderWay)
            co_await dovo::WaitUntil([this] { return !interstitialUnderWay; });
        --interstitialsWaiting;
    }
    interstitialUnderWay = true;
    co_await dovo::WaitForSecondsRealtime(1);
    if (interstitialAd_Admob && interstitialAd_Admob->CanShowAd()) {
        // The panel stays up behind the ad; its closed or failed event moves the caller on.
        interstitialAd_Admob->Show();
        co_return;
    }
    OnInterstitialDone();
}

void AdsManager::OnInterstitialDone() {
    interstitialUnderWay = false;
    // The flag is shared by every caller: it turns true only when the last request is over.
    if (interstitialsWaiting == 0) AfterAd();
    LoadInterstitialAd_Admob();
}

void AdsManager::AfterAd() {
    SetPanelActive(false);
    IsMoveOn = true;
}

bool AdsManager::MoveOnAfterAd() { return IsMoveOn; }

// ----- rewarded kinds --------------------------------------------------------------------

void AdsManager::ShowRewardedVideoAd() { ShowRewardedKind(kRewarded); }

void AdsManager::ShowRewardedInterstitialAd() { ShowRewardedKind(kRewardedInterstitial); }

template <class Ad>
void AdsManager::ShowRewardedKind(const FullScreenKind<Ad>& kind) {
    std::optional<Ad>& held = this->*kind.ad;
    if (held && held->CanShowAd()) {
        // The next load follows from the ad's closed or failed event.
        held->Show([self = dovo::Ref<AdsManager>(this),
                    queue = &world().mainThread()](const dovo::adsdk::Reward&) {
            HandToMainThread(queue, [self] {
                if (AdsManager* manager = self.Get()) manager->RewardedVideoAdResult();
            });
        });
        return;
    }
    // No ad to watch, so nothing is earned. Callers choose the reward only after this call
    // returns, so RewardedNo still holds an earlier caller's choice: paying it here would hand
    // out a reward for every further tap without an ad.
    RewardedNo = 0;
    LoadFullScreenAd(kind);
}

bool AdsManager::IsRewardedInterstitialAdNull() { return !rewardedInterstitialAd_Admob; }

void AdsManager::RewardedVideoAdResult() {
    const dovo::SceneManager* scenes = dovo::SceneManager::Find(world());
    const std::string scene = scenes ? scenes->activeSceneName() : "";
    std::optional<RewardTarget> target;
    if (scene == kMainMenuScene && RewardedNo == 2) {
        target = RewardTarget::MainManagerGiveReward;
    } else if (scene == kMainMenuScene && RewardedNo == 1) {
        target = RewardTarget::MainManagerGetCoins;
    } else if (scene == kGameplayScene && RewardedNo == 1) {
        target = RewardTarget::GameManagerDoubleCoins;
    }
    if (target) {
        if (RewardTargets::Pay(*target))
            dovo::Prefs::Of(world()).Flush();  // a paid reward survives a kill of the app
        else
            dovo::LogWarning("AdsManager: reward " + std::to_string(RewardedNo) + " in " + scene +
                             " has no live manager to pay it");
    }
    RewardedNo = 0;
}

// ----- banners ---------------------------------------------------------------------------

Banner_Admob* AdsManager::BannerSlot(int index) {
    if (!AdsAreOn(world())) return nullptr;
    if (index < 0 || index >= static_cast<int>(bannerAd_Admob.size())) return nullptr;
    return &bannerAd_Admob[static_cast<std::size_t>(index)];
}

void AdsManager::ShowBanner_Admob(int BannerIndex) {
    if (Banner_Admob* slot = BannerSlot(BannerIndex)) slot->ShowBanner(Sdk::Of(world()));
}

void AdsManager::HideBanner_Admob(int BannerIndex) {
    if (Banner_Admob* slot = BannerSlot(BannerIndex)) slot->HideBanner();
}

void AdsManager::DestroyBanner_Admob(int BannerIndex) {
    if (Banner_Admob* slot = BannerSlot(BannerIndex)) slot->DestroyBanner();
}

}  // namespace game
