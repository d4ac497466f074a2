#pragma once
// Handles to the ads of the stand-in network: the three full-screen kinds and banner views,
// with the callbacks they raise.
//
// A handle is a small copyable id into the Sdk that made it; use it only while that Sdk lives.
// Once its ad is destroyed (or the Sdk is reset) every call on it is a quiet no-op, and no
// callback of that ad is raised any more, also not one that was already due.
//
// Every callback is raised on the SDK's own thread, never on the caller's and never inside the
// call that caused it, during a later Sdk::Advance. Game code hands it to the main thread
// (dovo::MainThreadQueue::Post) before touching engine state. No SDK lock is held while a
// callback runs, so a callback may call back into the SDK.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "engine/adsdk/ad_types.h"

namespace dovo::adsdk {

class Sdk;

/// The six events of a full-screen ad. Any may be left empty. Raised in this order for a show
/// that opens: opened, impression recorded, paid; then clicked on a tap, closed on dismissal.
/// A show that cannot open raises failed instead (and nothing else).
struct FullScreenEvents {
    std::function<void(const AdValue&)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const AdError&)> onAdFullScreenContentFailed;
};

/// Raised when the player earns the reward of a shown rewarded ad (at most once per show).
using RewardCallback = std::function<void(const Reward&)>;

/// What every full-screen kind can do. Not made directly: a load callback hands one over.
class FullScreenAd {
public:
    FullScreenAd() = default;

    /// True while the ad is loaded and has not been shown or destroyed.
    bool CanShowAd() const;
    /// Frees the ad: takes it off the screen if it is there and drops its pending callbacks.
    void Destroy();
    /// Replaces the event handlers; events raised from now on use these.
    void SetEvents(FullScreenEvents events);

    /// The id of the ad (0 for a default-made handle); unique within its Sdk.
    std::uint64_t Id() const { return id_; }
    friend bool operator==(const FullScreenAd& a, const FullScreenAd& b) {
        return a.sdk_ == b.sdk_ && a.id_ == b.id_;
    }

protected:
    FullScreenAd(Sdk* sdk, std::uint64_t id) : sdk_(sdk), id_(id) {}
    void ShowWith(RewardCallback onUserEarnedReward);

private:
    friend class Sdk;
    Sdk* sdk_ = nullptr;
    std::uint64_t id_ = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd() = default;
    /// Puts the ad on screen; its events follow (see FullScreenEvents). Single use.
    void Show() { ShowWith(nullptr); }

private:
    friend class Sdk;
    InterstitialAd(Sdk* sdk, std::uint64_t id) : FullScreenAd(sdk, id) {}
};

class RewardedAd : public FullScreenAd {
public:
    RewardedAd() = default;
    /// Puts the ad on screen; `onUserEarnedReward` runs when the player earns the reward.
    void Show(RewardCallback onUserEarnedReward) { ShowWith(std::move(onUserEarnedReward)); }

private:
    friend class Sdk;
    RewardedAd(Sdk* sdk, std::uint64_t id) : FullScreenAd(sdk, id) {}
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    RewardedInterstitialAd() = default;
    /// Puts the ad on screen; `onUserEarnedReward` runs when the player earns the reward.
    void Show(RewardCallback onUserEarnedReward) { ShowWith(std::move(onUserEarnedReward)); }

private:
    friend class Sdk;
    RewardedInterstitialAd(Sdk* sdk, std::uint64_t id) : FullScreenAd(sdk, id) {}
};

/// Exactly one per load: the ad, or the error (never both, never neither).
template <class Ad>
using LoadCallback = std::function<void(std::optional<Ad> ad, std::optional<AdError> error)>;

/// Banner events; either may be left empty. One of the two per LoadAd.
struct BannerEvents {
    std::function<void()> onBannerAdLoaded;
    std::function<void(const AdError&)> onBannerAdLoadFailed;
};

/// A banner view, made by Sdk::CreateBannerView. It is visible from creation (showing its ad
/// once one is loaded) until hidden.
class BannerView {
public:
    BannerView() = default;

    /// Loads an ad into the view; the result arrives as a banner event.
    void LoadAd(const AdRequest& request);
    /// Makes the view visible / invisible. A view with no ad shows an empty strip.
    void Show();
    void Hide();
    /// Frees the view and drops its pending callbacks.
    void Destroy();
    /// Replaces the event handlers.
    void SetEvents(BannerEvents events);

    /// The id of the view (0 for a default-made handle); unique within its Sdk.
    std::uint64_t Id() const { return id_; }
    friend bool operator==(const BannerView& a, const BannerView& b) {
        return a.sdk_ == b.sdk_ && a.id_ == b.id_;
    }

private:
    friend class Sdk;
    BannerView(Sdk* sdk, std::uint64_t id) : sdk_(sdk), id_(id) {}
    Sdk* sdk_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace dovo::adsdk
