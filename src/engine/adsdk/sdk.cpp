#include "engine/adsdk/sdk.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace dovo::adsdk {
namespace {

bool IsRewardedKind(AdKind kind) {
    return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
}

// Ties the per-kind arrays to the order of the enumerators: Interstitial is 0, Rewarded 1,
// RewardedInterstitial 2, Banner 3.
size_t KindIndex(AdKind kind) { return static_cast<size_t>(kind); }

}  // namespace

#ifdef DOVO_NO_THREADS
// The browser page has no threads: Advance raises the callbacks itself, on the main thread,
// as the SDK's thread would (in due order, no lock held, never inside the call that caused
// them).
constexpr bool kOwnThread = false;
#else
constexpr bool kOwnThread = true;
#endif

Sdk::Sdk() {
    if (kOwnThread) thread_ = std::thread([this] { Run(); });
}

Sdk::~Sdk() {
    {
        // Set under mutex_ so that Run cannot test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    // Joining ourselves would throw; a process that exits from inside a callback just leaves.
    if (OnSdkThread()) {
        thread_.detach();
    } else if (thread_.joinable()) {
        thread_.join();
    }
}

Sdk& Sdk::Of(World& world) { return world.GetOrAddSubsystem<Sdk>(); }

void Sdk::ResetForTests() {
    // Advance holds advanceMutex_ until the batch is done, so a callback waiting for that mutex
    // here would deadlock with it.
    if (OnSdkThread()) {
        LogError("adsdk: reset from inside a callback refused");
        return;
    }
    // Waits for a running Advance to finish its batch, so no callback is under way while the state
    // is cleared.
    std::lock_guard advancing(advanceMutex_);
    std::lock_guard lock(mutex_);
    // nextId_ and nextSeq_ are left counting: if ids started over, a handle from before the reset
    // could name a new ad.
    settings_ = {};
    configuration_ = {};
    screen_ = {};
    now_ = 0;
    initialized_ = false;
    pending_.clear();
    ads_.clear();
    banners_.clear();
    showing_ = 0;
    loadsInFlight_ = {};
    requests_.clear();
}

// --- Clock and the SDK thread ----------------------------------------------------------------

void Sdk::Advance(double realSeconds) {
    if (OnSdkThread()) {
        LogError("adsdk: Advance from inside a callback refused");
        return;
    }
    std::lock_guard advancing(advanceMutex_);
    std::unique_lock lock(mutex_);
    if (realSeconds > now_) now_ = realSeconds;  // also ignores NaN

    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [&](const Event& e) { return e.due <= now_; });
    std::vector<Event> due(std::make_move_iterator(pending_.begin()),
                           std::make_move_iterator(notDue));
    pending_.erase(pending_.begin(), notDue);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });

    batch_ = std::move(due);
    batchPending_ = true;
    if (!kOwnThread) {
        raising_ = true;
        RaiseBatch(lock);
        raising_ = false;
        return;
    }
    workReady_.notify_all();
    workDone_.wait(lock, [&] { return !batchPending_; });
}

double Sdk::Now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void Sdk::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workReady_.wait(lock, [&] { return batchPending_ || stopping_; });
        if (!batchPending_) return;
        RaiseBatch(lock);
        workDone_.notify_all();
    }
}

void Sdk::RaiseBatch(std::unique_lock<std::mutex>& lock) {
    std::vector<Event> batch = std::move(batch_);
    batch_.clear();
    for (Event& event : batch) {
        std::function<void()> raise = event.prepare();
        if (!raise) continue;
        lock.unlock();
        try {
            raise();
        } catch (const std::exception& e) {
            LogError(std::string("adsdk: a callback threw: ") + e.what());
        } catch (...) {
            LogError("adsdk: a callback threw");
        }
        lock.lock();
    }
    batchPending_ = false;
}

bool Sdk::OnSdkThread() const {
    return kOwnThread ? std::this_thread::get_id() == thread_.get_id() : raising_;
}

// The caller holds mutex_. A negative delay counts as 0, which means due at the next Advance.
void Sdk::Schedule(double delay, Prepare prepare) {
    pending_.push_back({now_ + std::max(0.0, delay), nextSeq_++, std::move(prepare)});
}

// `pick` turns the live record into what to call; the event dies with its ad.
template <class Pick>
void Sdk::ScheduleForAd(std::uint64_t id, double delay, Pick pick) {
    // Keeps the id, not a reference to the record, because the record may be erased before the
    // event is due.
    Schedule(delay, [this, id, pick]() -> std::function<void()> {
        auto it = ads_.find(id);
        if (it == ads_.end()) return {};
        return pick(it->second);
    });
}

// --- Configuration and initialisation --------------------------------------------------------

void Sdk::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration Sdk::GetRequestConfiguration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void Sdk::Initialize(InitializationCallback onComplete) {
    std::lock_guard lock(mutex_);
    // The flag changes when the event falls due, not at the call, and does so even without a
    // callback. It is set in the prepare step, so IsInitialized is already true inside onComplete.
    Schedule(settings_.initLatency, [this, onComplete]() -> std::function<void()> {
        initialized_ = true;
        if (!onComplete) return {};
        return [onComplete] { onComplete(InitializationStatus{}); };
    });
}

bool Sdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

// --- Loads -------------------------------------------------------------------------------

std::optional<AdError> Sdk::RecordLoad(AdKind kind, const std::string& unitId,
                                       const AdRequest& request, bool servable) {
    // Recorded before any check, so failed loads are listed too, each with the configuration in
    // force at the time of the call.
    requests_.push_back({kind, unitId, request.GetExtras(), configuration_});
    int& forced = settings_.failNextLoads[KindIndex(kind)];
    // Forced failures come before the other checks and use up the count whatever the request looks
    // like. With a count of 2, two loads of this kind fail with InternalError and the third is
    // checked normally.
    if (forced > 0) {
        --forced;
        return AdError{AdErrorCode::InternalError, "Forced failure"};
    }
    if (unitId.empty()) return AdError{AdErrorCode::InvalidRequest, "Missing ad unit id"};
    if (!servable) return AdError{AdErrorCode::InvalidRequest, "Invalid ad size"};
    if (!settings_.fill) return AdError{AdErrorCode::NoFill, "No fill"};
    return std::nullopt;
}

template <class Ad>
void Sdk::LoadFullScreen(AdKind kind, std::string unitId, const AdRequest& request,
                         LoadCallback<Ad> onLoaded) {
    std::lock_guard lock(mutex_);
    // The result is settled now and only delivered later, so a SetFill call made while the load is
    // in flight does not change it.
    std::optional<AdError> error = RecordLoad(kind, unitId, request, true);
    ++loadsInFlight_[KindIndex(kind)];
    Schedule(settings_.loadLatency,
             [this, kind, unitId = std::move(unitId), error,
              onLoaded = std::move(onLoaded)]() -> std::function<void()> {
                 // Balances the increment above on every path, including failed loads and loads
                 // without a callback.
                 --loadsInFlight_[KindIndex(kind)];
                 if (!onLoaded) return {};  // an ad nobody can reach is not served
                 if (error) return [onLoaded, error] { onLoaded(std::nullopt, error); };
                 const std::uint64_t id = nextId_++;
                 // The record is stored before the callback runs, so the game can set events on
                 // the ad or show it from inside onLoaded.
                 ads_[id] = FullScreenRecord{kind, unitId};
                 return [onLoaded, ad = Ad(this, id)] { onLoaded(ad, std::nullopt); };
             });
}

void Sdk::LoadInterstitialAd(std::string unitId, const AdRequest& request,
                             LoadCallback<InterstitialAd> onLoaded) {
    LoadFullScreen(AdKind::Interstitial, std::move(unitId), request, std::move(onLoaded));
}

void Sdk::LoadRewardedAd(std::string unitId, const AdRequest& request,
                         LoadCallback<RewardedAd> onLoaded) {
    LoadFullScreen(AdKind::Rewarded, std::move(unitId), request, std::move(onLoaded));
}

void Sdk::LoadRewardedInterstitialAd(std::string unitId, const AdRequest& request,
                                     LoadCallback<RewardedInterstitialAd> onLoaded) {
    LoadFullScreen(AdKind::RewardedInterstitial, std::move(unitId), request, std::move(onLoaded));
}

// --- Full-screen ads --------------------------------------------------------------------

bool Sdk::CanShow(std::uint64_t id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    // Looks at this ad alone: it stays true while another ad is on screen, although Show would
    // then fail.
    return it != ads_.end() && it->second.state == AdState::Held;
}

void Sdk::Show(std::uint64_t id, RewardCallback onReward) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    FullScreenRecord& ad = it->second;

    std::optional<AdError> error;
    // The order decides which error is reported and whether the forced failure is used up: a show
    // refused for one of the first two reasons leaves failNextShow set for a later one.
    if (ad.state != AdState::Held) {
        error = AdError{AdErrorCode::AdAlreadyUsed, "The ad has already been shown"};
    } else if (showing_ != 0) {
        error = AdError{AdErrorCode::AnotherAdShowing, "Another ad is on screen"};
    } else if (settings_.failNextShow) {
        settings_.failNextShow = false;
        error = AdError{AdErrorCode::InternalError, "Forced show failure"};
    }
    if (error) {
        // A refused show still uses up a held ad. An ad that is on screen and shown again keeps
        // its Showing state and only gets the failed event.
        if (ad.state == AdState::Held) ad.state = AdState::Spent;
        ScheduleForAd(id, 0, [error = *error](FullScreenRecord& r) -> std::function<void()> {
            auto failed = r.events.onAdFullScreenContentFailed;
            if (!failed) return {};
            return [failed, error] { failed(error); };
        });
        return;
    }

    ad.state = AdState::Showing;
    ad.onReward = std::move(onReward);
    ad.shownAt = now_;
    showing_ = id;
    // Handlers are read when the event falls due, so a SetEvents made after Show but before the
    // next Advance still counts. An empty handler is skipped by Run.
    ScheduleForAd(id, 0, [](FullScreenRecord& r) -> std::function<void()> {
        return r.events.onAdFullScreenContentOpened;
    });
    ScheduleForAd(id, 0, [](FullScreenRecord& r) -> std::function<void()> {
        return r.events.onAdImpressionRecorded;
    });
    // The paid value, unlike the handler, is fixed at the moment of the show.
    ScheduleForAd(id, 0,
                  [value = settings_.paidValue](FullScreenRecord& r) -> std::function<void()> {
                      auto paid = r.events.onAdPaid;
                      if (!paid) return {};
                      return [paid, value] { paid(value); };
                  });
    if (IsRewardedKind(ad.kind) && settings_.autoEarn) {
        ScheduleReward(id, settings_.autoEarnDelay, true);
    }
}

// The reward as of the moment it is earned. An auto-earn event checks, when it falls due, that
// the ad is still on screen and has not paid; an explicit earn has checked that already.
void Sdk::ScheduleReward(std::uint64_t id, double delay, bool earnWhenRaised) {
    ScheduleForAd(id, delay,
                  [this, id, earnWhenRaised](FullScreenRecord& r) -> std::function<void()> {
                      // The check must not apply to an explicit earn: EarnReward has already set
                      // rewardEarned, and the ad may have been closed before the event is raised.
                      if (earnWhenRaised) {
                          if (showing_ != id || r.rewardEarned) return {};
                          r.rewardEarned = true;
                      }
                      auto pay = r.onReward;
                      if (!pay) return {};
                      // Type and amount are read from the settings when the event comes up, not
                      // when the ad was shown.
                      return [pay, reward = Reward{settings_.rewardType, settings_.rewardAmount}] {
                          pay(reward);
                      };
                  });
}

void Sdk::Destroy(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    // With the record gone, events still pending for this id find nothing, so no closed event
    // follows. Clearing showing_ lets another ad open.
    ads_.erase(id);
    if (showing_ == id) showing_ = 0;
}

void Sdk::SetEvents(std::uint64_t id, FullScreenEvents events) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it != ads_.end()) it->second.events = std::move(events);
}

// Null when no ad is on screen. The caller holds mutex_ and uses the pointer only while it does.
Sdk::FullScreenRecord* Sdk::Showing() {
    auto it = ads_.find(showing_);
    return it == ads_.end() ? nullptr : &it->second;
}

// Call with mutex_ held and an ad on screen, since Showing() is not checked here. The record
// stays, marked Spent, so the closed event can still find its handlers.
void Sdk::CloseShowing() {
    Showing()->state = AdState::Spent;
    ScheduleForAd(showing_, 0, [](FullScreenRecord& r) -> std::function<void()> {
        return r.events.onAdFullScreenContentClosed;
    });
    // Cleared last because the lines above need the id.
    showing_ = 0;
}

// --- The player -------------------------------------------------------------------------

bool Sdk::CloseAd() {
    std::lock_guard lock(mutex_);
    if (!Showing()) return false;
    // Closes a rewarded ad even before its reward is earned, which PressCloseButton refuses.
    CloseShowing();
    return true;
}

bool Sdk::EarnReward() {
    std::lock_guard lock(mutex_);
    FullScreenRecord* ad = Showing();
    if (!ad || !IsRewardedKind(ad->kind) || ad->rewardEarned) return false;
    // Set at once, so a second call is refused, a waiting auto-earn event yields nothing and the
    // close button works straight away. If the ad is then closed, the reward is still raised
    // before the closed event, as it was queued first.
    ad->rewardEarned = true;
    ScheduleReward(showing_, 0, false);
    return true;
}

bool Sdk::ClickAd() {
    std::lock_guard lock(mutex_);
    if (!Showing()) return false;
    ScheduleForAd(showing_, 0, [](FullScreenRecord& r) -> std::function<void()> {
        return r.events.onAdClicked;
    });
    return true;
}

// --- Banners --------------------------------------------------------------------------

BannerView Sdk::CreateBannerView(std::string unitId, AdSize size, AdPosition position) {
    std::lock_guard lock(mutex_);
    BannerRecord banner;
    // Ads and banners draw on the same counter, so their ids never coincide.
    banner.id = nextId_++;
    banner.unitId = std::move(unitId);
    banner.size = size;
    banner.position = position;
    banners_.push_back(std::move(banner));
    return BannerView(this, banners_.back().id);
}

AdSize Sdk::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int widthDp) const {
    std::lock_guard lock(mutex_);
    return AdSize::AnchoredAdaptive(widthDp, screen_);
}

void Sdk::SetScreen(const ScreenMetrics& screen) {
    std::lock_guard lock(mutex_);
    screen_ = screen;
}

ScreenMetrics Sdk::GetScreen() const {
    std::lock_guard lock(mutex_);
    return screen_;
}

// Destroyed banners stay in the list but are not found here, which turns later calls on their
// handles into no-ops. Use the pointer only while mutex_ is held.
Sdk::BannerRecord* Sdk::FindBanner(std::uint64_t id) {
    auto it = std::find_if(banners_.begin(), banners_.end(),
                           [&](const BannerRecord& b) { return b.id == id && !b.destroyed; });
    return it == banners_.end() ? nullptr : &*it;
}

void Sdk::LoadBanner(std::uint64_t id, const AdRequest& request) {
    std::lock_guard lock(mutex_);
    BannerRecord* banner = FindBanner(id);
    if (!banner) return;
    std::optional<AdError> error =
        RecordLoad(AdKind::Banner, banner->unitId, request, banner->size.IsServable());
    Schedule(settings_.loadLatency, [this, id, error]() -> std::function<void()> {
        // Looked up again, as the view may have been destroyed while the load was in flight.
        BannerRecord* b = FindBanner(id);
        if (!b) return {};
        if (error) {
            auto failed = b->events.onBannerAdLoadFailed;
            if (!failed) return {};
            return [failed, error = *error] { failed(error); };
        }
        // Set even without a handler. A later failed load does not clear it, so the view still
        // counts as loaded.
        b->loaded = true;
        return b->events.onBannerAdLoaded;
    });
}

void Sdk::SetBannerVisible(std::uint64_t id, bool visible) {
    std::lock_guard lock(mutex_);
    if (BannerRecord* banner = FindBanner(id)) banner->visible = visible;
}

void Sdk::DestroyBanner(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    BannerRecord* banner = FindBanner(id);
    if (!banner) return;
    // Marked, not erased, so that the banners after it keep their index in the snapshot and on the
    // test screen.
    banner->destroyed = true;
    banner->visible = false;
    banner->events = {};
}

void Sdk::SetBannerEvents(std::uint64_t id, BannerEvents events) {
    std::lock_guard lock(mutex_);
    if (BannerRecord* banner = FindBanner(id)) banner->events = std::move(events);
}

// --- Settings ---------------------------------------------------------------------------

void Sdk::SetSettings(const Settings& settings) {
    std::lock_guard lock(mutex_);
    // Replaces everything, including forced failures not yet used; loads already scheduled keep
    // their result and due time.
    settings_ = settings;
}

Settings Sdk::GetSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void Sdk::SetFill(bool fill) {
    std::lock_guard lock(mutex_);
    settings_.fill = fill;
}

void Sdk::FailNextLoads(AdKind kind, int count) {
    std::lock_guard lock(mutex_);
    // Sets the count instead of adding to it: 3 followed by 1 leaves 1, and a negative count
    // cancels.
    settings_.failNextLoads[KindIndex(kind)] = std::max(0, count);
}

void Sdk::FailNextShow() {
    std::lock_guard lock(mutex_);
    settings_.failNextShow = true;
}

// --- Reports ----------------------------------------------------------------------------

std::vector<RecordedRequest> Sdk::GetRequests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

Snapshot Sdk::GetSnapshot() const {
    std::lock_guard lock(mutex_);
    Snapshot snapshot;
    snapshot.initialized = initialized_;
    // Several ads of one kind share one state, where Shown beats Held and Held beats Loading.
    // Loading is therefore written first and may be overwritten below.
    for (size_t k = 0; k < snapshot.fullScreen.size(); ++k) {
        if (loadsInFlight_[k] > 0) snapshot.fullScreen[k] = FullScreenState::Loading;
    }
    for (const auto& [id, ad] : ads_) {
        FullScreenState& state = snapshot.fullScreen[KindIndex(ad.kind)];
        if (id == showing_) {
            state = FullScreenState::Shown;
        } else if (ad.state == AdState::Held && state != FullScreenState::Shown) {
            state = FullScreenState::Held;
        }
    }
    for (size_t i = 0; i < banners_.size(); ++i) {
        const BannerRecord& b = banners_[i];
        const BannerState state = b.destroyed ? BannerState::None
                                  : b.visible ? BannerState::Shown
                                              : BannerState::Hidden;
        snapshot.banners.push_back(
            {static_cast<int>(i), b.id, state, b.unitId, b.size, b.position, b.loaded});
    }
    return snapshot;
}

std::string Sdk::FormatAds() const {
    // Takes a copy and formats it with the lock released, as GetSnapshot does its own locking.
    const Snapshot snapshot = GetSnapshot();
    std::vector<BannerState> views;
    for (const BannerSnapshot& banner : snapshot.banners) views.push_back(banner.state);
    return FormatAdsValue(snapshot, views);
}

std::vector<std::string> Sdk::FormatRequests() const {
    std::vector<std::string> lines;
    for (const RecordedRequest& request : GetRequests())
        lines.push_back(FormatRequestLine(request));
    return lines;
}

bool Sdk::IsFullScreenAdShown() const {
    std::lock_guard lock(mutex_);
    return ads_.count(showing_) != 0;
}

TestAdScreen Sdk::GetTestAdScreen(const ScreenMetrics& screen) const {
    std::lock_guard lock(mutex_);
    TestAdScreen out;
    if (auto it = ads_.find(showing_); it != ads_.end()) {
        const FullScreenRecord& ad = it->second;
        TestAdCard card;
        card.kind = ad.kind;
        card.unitId = ad.unitId;
        card.rewarded = IsRewardedKind(ad.kind);
        card.rewardEarned = ad.rewardEarned;
        if (card.rewarded && !ad.rewardEarned) {
            card.rewardCountdown = std::max(0.0, ad.shownAt + settings_.autoEarnDelay - now_);
        }
        if (card.rewarded) card.rewardDelay = settings_.autoEarnDelay;
        card.closeForfeitsReward = card.rewarded && !ad.rewardEarned;
        out.card = card;
    }
    for (size_t i = 0; i < banners_.size(); ++i) {
        const BannerRecord& b = banners_[i];
        if (b.destroyed || !b.visible || !b.loaded) continue;
        out.banners.push_back({static_cast<int>(i), b.id, b.unitId, b.size, b.position,
                               LayoutBanner(b.size, b.position, screen)});
    }
    return out;
}

}  // namespace dovo::adsdk
