#pragma once
// The stand-in mobile ad network: the engine's ad SDK. It has the shape of a real mobile SDK
// (request configuration, initialisation, requests with extras, three full-screen kinds and
// banner views), serves test ads, and records what it was asked for.
//
// Threads. Every public function but Advance and ResetForTests may be called from any thread,
// also from inside a callback. A build without threads (DOVO_NO_THREADS: the browser) raises
// the callbacks on the main thread, inside Advance, with the same order and guarantees.
// Every callback (initialisation, loads, ad events, rewards, banner events) is raised on the
// SDK's own thread, never on the caller's and never inside the call that caused it; game code
// hands it to the main thread with dovo::MainThreadQueue::Post. No SDK lock is held while a
// callback runs.
//
// Time. The SDK's clock is the real time passed to Advance, which the engine calls once a frame
// on the main thread, before it drains the main-thread queue. A load, say, is answered
// loadLatency seconds of that clock after it was asked for: Advance hands every event that has
// fallen due to the SDK thread, in due order (ties in the order they were scheduled), and
// returns only when all have been raised. So callbacks land in the same frame every run of a
// headless game on its virtual clock, and without Advance nothing is ever delivered. Events
// that callbacks cause wait for the next Advance.
//
// Outcomes (fill, forced failures) are decided when a load is asked for, from the settings of
// that moment.
//
// Scripted play: `--ads fill|nofill` and `ads fill|nofill` are SetFill, `ads fail KIND N` is
// FailNextLoads(ParseAdKind(KIND), N), `ads showfail` FailNextShow, `ads close` CloseAd,
// `ads earn` EarnReward; `print ads-requests` is FormatRequests. `print ads` is the game's (it
// knows the banner slots): FormatAdsValue over GetSnapshot and the slots' views.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/adsdk/ad_report.h"
#include "engine/adsdk/ad_size.h"
#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/ads.h"
#include "engine/adsdk/settings.h"
#include "engine/adsdk/test_ad_screen.h"
#include "engine/core/world.h"

namespace dovo::adsdk {

using InitializationCallback = std::function<void(const InitializationStatus&)>;

class Sdk final : public Subsystem {
public:
    /// Starts the SDK thread (none with DOVO_NO_THREADS); the destructor stops and joins it
    /// (pending events are dropped).
    Sdk();
    ~Sdk() override;
    Sdk(const Sdk&) = delete;
    Sdk& operator=(const Sdk&) = delete;

    /// The ad network of `world`, made on first use and shut down with the world (after its
    /// objects): each world has its own, with its own thread, ads and requests.
    static Sdk& Of(World& world);
    /// Back to a fresh state: default settings, configuration and screen, clock at 0, not
    /// initialised, no ads, banners, requests or pending events. Handles made before go inert.
    /// Not from inside a callback (refused with a log line).
    void ResetForTests();

    // --- Clock -----------------------------------------------------------------------------
    /// Moves the SDK clock to `realSeconds` (never backwards) and raises every event due by
    /// then on the SDK thread; returns when they have all been raised. Main thread; refused
    /// (with a log line) from inside a callback.
    void Advance(double realSeconds);
    /// The SDK clock: the latest time passed to Advance, in seconds.
    double Now() const;

    // --- Configuration and initialisation -----------------------------------------------------
    /// Installs the request configuration of this SDK; requests made later carry it.
    void SetRequestConfiguration(const RequestConfiguration& configuration);
    RequestConfiguration GetRequestConfiguration() const;
    /// Starts initialisation; `onComplete` is raised initLatency seconds later (each call gets
    /// its own callback). Loads work before it completes too.
    void Initialize(InitializationCallback onComplete);
    /// True once an initialisation has completed.
    bool IsInitialized() const;

    // --- Full-screen ads ------------------------------------------------------------------
    /// Loads an ad of the kind for `unitId`; `onLoaded` is raised exactly once, loadLatency
    /// seconds later, with the ad or with the error. An empty unit id fails (InvalidRequest).
    void LoadInterstitialAd(std::string unitId, const AdRequest& request,
                            LoadCallback<InterstitialAd> onLoaded);
    void LoadRewardedAd(std::string unitId, const AdRequest& request,
                        LoadCallback<RewardedAd> onLoaded);
    void LoadRewardedInterstitialAd(std::string unitId, const AdRequest& request,
                                    LoadCallback<RewardedInterstitialAd> onLoaded);

    // --- Banners -------------------------------------------------------------------------
    /// A new banner view, visible, without an ad until LoadAd succeeds.
    BannerView CreateBannerView(std::string unitId, AdSize size, AdPosition position);
    /// The anchored adaptive size for the current screen's orientation (see AdSize).
    AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) const;
    /// The screen the platform shows the game on (orientation, banner layout).
    void SetScreen(const ScreenMetrics& screen);
    ScreenMetrics GetScreen() const;

    // --- Settings of the stand-in ---------------------------------------------------------
    void SetSettings(const Settings& settings);
    Settings GetSettings() const;
    /// Later loads succeed (true) or fail with no fill (false).
    void SetFill(bool fill);
    /// The next `count` loads of `kind` fail (replaces an earlier count; below 0 counts as 0).
    void FailNextLoads(AdKind kind, int count);
    /// The next full-screen show fails to open.
    void FailNextShow();

    // --- The player (scripted play and the window) ----------------------------------------
    /// Dismisses the full-screen ad on screen (its closed event follows); false if none. A
    /// rewarded ad closed before it paid never pays.
    bool CloseAd();
    /// Earns the reward of the rewarded ad on screen (its reward callback follows); false if
    /// none is on screen or it has paid already.
    bool EarnReward();
    /// Taps the full-screen ad on screen (its clicked event follows); false if none.
    bool ClickAd();

    // --- Reports ---------------------------------------------------------------------------
    /// Every request received since the last reset, in order.
    std::vector<RecordedRequest> GetRequests() const;
    Snapshot GetSnapshot() const;
    /// The `print ads` format (see ad_report.h) over every banner view made since the last
    /// reset, in creation order: the SDK's own report, for its tests and logs.
    std::string FormatAds() const;
    /// The lines of `print ads-requests` after its count, without the two leading spaces.
    std::vector<std::string> FormatRequests() const;
    /// What the window shows on `screen` now.
    TestAdScreen GetTestAdScreen(const ScreenMetrics& screen) const;
    /// Whether a full-screen ad is on screen now: from its show until the player closes it.
    bool IsFullScreenAdShown() const;

private:
    friend class FullScreenAd;
    friend class BannerView;

    // Runs under mutex_ when the event is raised and returns what to call without the lock
    // (empty: nothing, e.g. because the ad is gone).
    using Prepare = std::function<std::function<void()>()>;
    struct Event {
        double due = 0;
        std::uint64_t seq = 0;
        Prepare prepare;
    };
    enum class AdState { Held, Showing, Spent };
    struct FullScreenRecord {
        AdKind kind = AdKind::Interstitial;
        std::string unitId;
        AdState state = AdState::Held;
        FullScreenEvents events;
        RewardCallback onReward;
        double shownAt = 0;
        bool rewardEarned = false;
    };
    struct BannerRecord {
        std::uint64_t id = 0;
        std::string unitId;
        AdSize size;
        AdPosition position = AdPosition::Top;
        bool visible = true;
        bool destroyed = false;
        bool loaded = false;
        BannerEvents events;
    };

    // Handle operations.
    bool CanShow(std::uint64_t id) const;
    void Show(std::uint64_t id, RewardCallback onReward);
    void Destroy(std::uint64_t id);
    void SetEvents(std::uint64_t id, FullScreenEvents events);
    void LoadBanner(std::uint64_t id, const AdRequest& request);
    void SetBannerVisible(std::uint64_t id, bool visible);
    void DestroyBanner(std::uint64_t id);
    void SetBannerEvents(std::uint64_t id, BannerEvents events);

    // The rest holds mutex_.
    template <class Ad>
    void LoadFullScreen(AdKind kind, std::string unitId, const AdRequest& request,
                        LoadCallback<Ad> onLoaded);
    std::optional<AdError> RecordLoad(AdKind kind, const std::string& unitId,
                                      const AdRequest& request, bool servable);
    void Schedule(double delay, Prepare prepare);
    template <class Pick>
    void ScheduleForAd(std::uint64_t id, double delay, Pick pick);
    void ScheduleReward(std::uint64_t id, double delay, bool earnWhenRaised);
    void CloseShowing();
    FullScreenRecord* Showing();
    BannerRecord* FindBanner(std::uint64_t id);
    bool OnSdkThread() const;
    void Run();
    // Raises the batch in order, `lock` (on mutex_) let go around each callback.
    void RaiseBatch(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::mutex advanceMutex_;  // one Advance (or reset) at a time
    std::condition_variable workReady_;
    std::condition_variable workDone_;
    std::vector<Event> batch_;  // handed to the SDK thread by Advance
    bool batchPending_ = false;
    bool stopping_ = false;
    bool raising_ = false;  // without a thread of its own: Advance is raising callbacks

    Settings settings_;
    RequestConfiguration configuration_;
    ScreenMetrics screen_;
    double now_ = 0;
    bool initialized_ = false;
    std::vector<Event> pending_;
    std::map<std::uint64_t, FullScreenRecord> ads_;
    std::vector<BannerRecord> banners_;
    std::uint64_t showing_ = 0;  // id of the full-screen ad on screen, 0 if none
    std::array<int, kFullScreenKindCount> loadsInFlight_{};
    std::vector<RecordedRequest> requests_;
    std::uint64_t nextId_ = 1;  // never reset: old handles must not find new ads
    std::uint64_t nextSeq_ = 0;

    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace dovo::adsdk
