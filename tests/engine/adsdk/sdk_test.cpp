/*
 * Drives the ad SDK on a virtual clock and checks which callbacks come back, in what order and at
 * what time. A test starts a load through LoadKind, moves time on with Step or Advance, and
 * compares the text lines that the callbacks left in a Recorder. Loaded ads land in Held with
 * recording events already attached, so a later Show, click or close leaves its lines in the same
 * Recorder. Callbacks wait for the clock, so a test checks them after a step, while state queries
 * and return values answer at once. Take empties the recorder, and tests call it after setup to
 * drop the load lines before the part under test.
 */
#include "engine/adsdk/sdk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace dovo::adsdk {
namespace {

// Callbacks arrive on the SDK thread; the recorder keeps what and where.
class Recorder {
public:
    // The line and its thread id go in under one lock, because callbacks write here from the SDK
    // thread while the test thread reads.
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
    }
    // Swapping leaves lines_ empty, so each call returns what was recorded since the last one.
    // threads_ is kept, which lets NoneOnThisThread cover the recorder's whole life even after
    // several Takes.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        out.swap(lines_);
        return out;
    }
    // Compares against the calling thread, so it has to be called from the test body. It is also
    // true when nothing was recorded, so the tests pair it with a check of the lines.
    bool NoneOnThisThread() {
        std::lock_guard lock(mutex_);
        for (auto id : threads_) {
            if (id == std::this_thread::get_id()) return false;
        }
        return true;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
};

// Gives the error code as a number. Expected strings are built from AdErrorCode with the same
// cast, so renumbering the enum does not break them.
std::string Code(const AdError& error) { return std::to_string(static_cast<int>(error.code)); }

// The lambdas fill FullScreenEvents by position, so their order must match the order of its
// fields. Each one copies name, since it runs after this function has returned, but holds rec by
// reference, so the recorder must outlive the ad's events.
FullScreenEvents RecordingEvents(Recorder& rec, const std::string& name) {
    return {
        [&rec, name](const AdValue& v) {
            // Amount and currency are joined without a space: 1000 micros in USD gives
            // "interstitial paid 1000USD".
            rec.Add(name + " paid " + std::to_string(v.valueMicros) + v.currencyCode);
        },
        [&rec, name] { rec.Add(name + " impression"); },
        [&rec, name] { rec.Add(name + " clicked"); },
        [&rec, name] { rec.Add(name + " opened"); },
        [&rec, name] { rec.Add(name + " closed"); },
        [&rec, name](const AdError& e) { rec.Add(name + " failed " + Code(e)); },
    };
}

// Holds the ads the loads handed over (written on the SDK thread, read after Advance).
struct Held {
    std::mutex mutex;
    std::optional<InterstitialAd> interstitial;
    std::optional<RewardedAd> rewarded;
    std::optional<RewardedInterstitialAd> rewardedInterstitial;
    std::optional<BannerView> banner;
};

// Builds the load callback for the three full-screen kinds. The pointer to member picks the slot
// in Held and also fixes the ad type, so a callback cannot store its ad in the slot of another
// kind.
template <class Ad>
LoadCallback<Ad> Keep(Recorder& rec, Held& held, std::optional<Ad> Held::*slot, std::string name) {
    return [&rec, &held, slot, name](std::optional<Ad> ad, std::optional<AdError> error) {
        // A load must deliver either an ad or an error. Both or neither ends in the BROKEN line
        // below, which matches no expected text and so fails the test that compares it.
        if (ad && !error) {
            // Events are attached before the ad is stored, so a test that finds the handle in its
            // slot can show it at once and have everything recorded.
            ad->SetEvents(RecordingEvents(rec, name));
            std::lock_guard lock(held.mutex);
            // A second load of the same kind replaces the handle from the first, which the tests
            // use to get a fresh ad after one was used up.
            held.*slot = ad;
            rec.Add(name + " loaded");
        } else if (error && !ad) {
            rec.Add(name + " loadfailed " + Code(*error));
        } else {
            rec.Add(name + " BROKEN callback");
        }
    };
}

// Loads one ad of `kind`; the outcome is recorded as "<kind> loaded" or "<kind> loadfailed N".
void LoadKind(Sdk& sdk, Recorder& rec, Held& held, AdKind kind, const std::string& unit,
              const AdRequest& request = {}) {
    // The kind's text starts each recorded line, for example "rewardedinterstitial loaded", so
    // tests can tell which load a line belongs to.
    const std::string name(ToString(kind));
    switch (kind) {
        case AdKind::Interstitial:
            sdk.LoadInterstitialAd(unit, request, Keep(rec, held, &Held::interstitial, name));
            break;
        case AdKind::Rewarded:
            sdk.LoadRewardedAd(unit, request, Keep(rec, held, &Held::rewarded, name));
            break;
        case AdKind::RewardedInterstitial:
            sdk.LoadRewardedInterstitialAd(unit, request,
                                           Keep(rec, held, &Held::rewardedInterstitial, name));
            break;
        // A banner load takes no callback. Its outcome comes through the view's own events, which
        // are set before LoadAd so that no result can be missed, and which write the same two
        // texts as Keep.
        case AdKind::Banner: {
            BannerView view = sdk.CreateBannerView(unit, AdSize::Banner(), AdPosition::Bottom);
            view.SetEvents(
                {[&rec, name] { rec.Add(name + " loaded"); },
                 [&rec, name](const AdError& e) { rec.Add(name + " loadfailed " + Code(e)); }});
            view.LoadAd(request);
            std::lock_guard lock(held.mutex);
            // The view is stored right away, unlike the full-screen ads, so held.banner is set
            // even while the load is pending or after it has failed.
            held.banner = view;
            break;
        }
    }
}

// Gives each test a fresh SDK, recorder and set of slots, with a clock that starts at 0.
class AdSdkTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Get().SetEcho(false); }
    // Takes a time difference, while Advance takes an absolute time, so clock_ keeps the sum.
    // Step(1) followed by Step(0.016) calls Advance(1) and then Advance(1.016). Calling
    // sdk_.Advance directly leaves clock_ where it was.
    void Step(double seconds) {
        clock_ += seconds;
        sdk_.Advance(clock_);
    }

    Sdk sdk_;
    Recorder rec_;
    Held held_;
    double clock_ = 0;
};

// Runs each ad kind through a fill, a no-fill, a forced failure and an invalid request, with a
// fresh SDK for each case so that no setting or pending load leaks into the next.
TEST_F(AdSdkTest, EveryLoadRaisesExactlyOneCallbackOffTheCallersThread) {
    struct Case {
        AdKind kind;
        bool fill;
        int forced;
        std::string unit;
        std::string expected;
    };
    const std::string invalid = std::to_string(static_cast<int>(AdErrorCode::InvalidRequest));
    const std::string nofill = std::to_string(static_cast<int>(AdErrorCode::NoFill));
    const std::string forced = std::to_string(static_cast<int>(AdErrorCode::InternalError));
    std::vector<Case> cases;
    for (AdKind kind : kAllAdKinds) {
        const std::string name(ToString(kind));
        cases.push_back({kind, true, 0, "unit/1", name + " loaded"});
        cases.push_back({kind, false, 0, "unit/1", name + " loadfailed " + nofill});
        // Fill is on here, so the expected InternalError shows that a forced failure wins over an
        // available ad.
        cases.push_back({kind, true, 1, "unit/1", name + " loadfailed " + forced});
        cases.push_back({kind, true, 0, "", name + " loadfailed " + invalid});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected + " unit='" + c.unit + "'");
        Sdk sdk;
        Recorder rec;
        Held held;
        sdk.SetFill(c.fill);
        // A count of 0 arms nothing, so the unforced cases can go through the same call.
        sdk.FailNextLoads(c.kind, c.forced);
        LoadKind(sdk, rec, held, c.kind, c.unit);
        EXPECT_TRUE(rec.Take().empty()) << "raised inside the call";
        sdk.Advance(10);
        // The second advance gives a duplicate callback the chance to show up. The comparison with
        // a one-element vector then fails on a missing line as well as on an extra one.
        sdk.Advance(20);
        EXPECT_EQ(rec.Take(), std::vector<std::string>{c.expected});
        EXPECT_TRUE(rec.NoneOnThisThread());
    }
}

// With these latencies init is due at 0.25, the first two loads at 0 + 0.5 = 0.5, and the banner,
// asked for at 0.1, at 0.6. The steps stop just before or right on those times.
TEST_F(AdSdkTest, NothingArrivesBeforeItsLatencyAndArrivalsKeepTheirOrder) {
    Settings settings;
    settings.initLatency = 0.25;
    settings.loadLatency = 0.5;
    sdk_.SetSettings(settings);
    sdk_.Initialize([this](const InitializationStatus&) { rec_.Add("init"); });
    LoadKind(sdk_, rec_, held_, AdKind::Rewarded, "r/1");
    LoadKind(sdk_, rec_, held_, AdKind::Interstitial, "i/1");  // same due time: asked later
    Step(0.1);
    LoadKind(sdk_, rec_, held_, AdKind::Banner, "b/1");

    EXPECT_TRUE(rec_.Take().empty());
    EXPECT_FALSE(sdk_.IsInitialized());
    Step(0.15);  // 0.25
    // A callback due exactly at the new time is delivered in that step, and IsInitialized changes
    // along with it.
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{"init"});
    EXPECT_TRUE(sdk_.IsInitialized());
    Step(0.2);  // 0.45
    EXPECT_TRUE(rec_.Take().empty());
    Step(0.05);  // 0.5
    EXPECT_EQ(rec_.Take(), (std::vector<std::string>{"rewarded loaded", "interstitial loaded"}));
    // The SDK already stands at 0.5, so going to 0.3 must change nothing. clock_ is not touched by
    // this call, which is why the next Step still reaches 0.6.
    sdk_.Advance(0.3);  // the clock never runs backwards
    Step(0.1);          // 0.6
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{"banner loaded"});
    EXPECT_TRUE(rec_.NoneOnThisThread());
}

// Plays one script twice, each time on a new SDK, and puts the frame number before each line. A
// callback that slips by a single frame therefore makes the two lists differ, even if the order
// stays the same.
TEST_F(AdSdkTest, SameCallsOnAVirtualClockGiveTheSameCallbacksInTheSameFrames) {
    auto play = [] {
        Sdk sdk;
        Recorder rec;
        Held held;
        std::vector<std::string> frames;
        sdk.Initialize([&rec](const InitializationStatus&) { rec.Add("init"); });
        for (int frame = 1; frame <= 120; ++frame) {
            if (frame == 3) LoadKind(sdk, rec, held, AdKind::Interstitial, "i/1");
            if (frame == 5) LoadKind(sdk, rec, held, AdKind::Banner, "b/1");
            if (frame == 50) {
                // The slot is written on the SDK thread, so the test takes the lock to read it. If
                // the load had not arrived by frame 50 there would be no show, and the line count
                // below would be too small.
                std::lock_guard lock(held.mutex);
                if (held.interstitial) held.interstitial->Show();
            }
            if (frame == 80) sdk.CloseAd();
            sdk.Advance(frame / 60.0);
            for (const auto& line : rec.Take())
                frames.push_back(std::to_string(frame) + " " + line);
        }
        return frames;
    };
    const auto first = play();
    // The seven lines are init, two loads, then opened, impression, paid and closed. The count
    // also keeps two empty runs from passing as equal.
    EXPECT_EQ(first.size(), 7u);
    EXPECT_EQ(first, play());
}

// Arms two failures for one kind and then loads every kind three times. Rounds 0 and 1 must fail
// for the armed kind while the others load, and in round 2 all of them load.
TEST_F(AdSdkTest, ForcedFailuresCountDownForTheirKindOnly) {
    for (AdKind failing : kAllAdKinds) {
        SCOPED_TRACE(std::string(ToString(failing)));
        Sdk sdk;
        Recorder rec;
        Held held;
        sdk.FailNextLoads(failing, 2);
        for (int round = 0; round < 3; ++round) {
            for (AdKind kind : kAllAdKinds) LoadKind(sdk, rec, held, kind, "unit/1");
            sdk.Advance(round + 1.0);
            const auto lines = rec.Take();
            EXPECT_EQ(lines.size(), kAllAdKinds.size());
            for (const std::string& line : lines) {
                // The added space matters: "rewarded" is also the beginning of
                // "rewardedinterstitial", so without it the lines of one kind would count for the
                // other.
                const bool shouldFail =
                    line.rfind(std::string(ToString(failing)) + " ", 0) == 0 && round < 2;
                EXPECT_EQ(line.find("loadfailed") != std::string::npos, shouldFail)
                    << line << " in round " << round;
            }
        }
        // Each forced failure takes one off the counter for its kind, so 2 has come down to 0, and
        // the third load does not push it below that.
        EXPECT_EQ(sdk.GetSettings().failNextLoads[static_cast<size_t>(failing)], 0);
    }
}

TEST_F(AdSdkTest, ShowOpensClickCloseAndCanShowTurnsFalse) {
    LoadKind(sdk_, rec_, held_, AdKind::Interstitial, "i/1");
    Step(1);
    rec_.Take();
    // This copy of the handle stands for the same ad: the events that Keep attached before the
    // copy was made still fire when the copy is shown.
    InterstitialAd ad = *held_.interstitial;
    EXPECT_TRUE(ad.CanShowAd());
    EXPECT_EQ(sdk_.GetSnapshot().Of(AdKind::Interstitial), FullScreenState::Held);

    ad.Show();
    // Show changes the state inside the call, but its events wait for the next step. That is why
    // the recorder is still empty two checks further on.
    EXPECT_FALSE(ad.CanShowAd());
    EXPECT_EQ(sdk_.GetSnapshot().Of(AdKind::Interstitial), FullScreenState::Shown);
    EXPECT_TRUE(rec_.Take().empty());
    EXPECT_FALSE(sdk_.EarnReward()) << "an interstitial pays nothing";
    EXPECT_TRUE(sdk_.ClickAd());
    Step(0.016);
    // Show queues opened, impression and paid in this order, and the click made after it comes
    // last, though all four arrive in one step.
    EXPECT_EQ(rec_.Take(),
              (std::vector<std::string>{"interstitial opened", "interstitial impression",
                                        "interstitial paid 1000USD", "interstitial clicked"}));

    EXPECT_TRUE(sdk_.CloseAd());
    // The first close took the ad off the screen, so the second finds nothing to close and returns
    // false.
    EXPECT_FALSE(sdk_.CloseAd());
    Step(0.016);
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{"interstitial closed"});
    EXPECT_EQ(sdk_.GetSnapshot().Of(AdKind::Interstitial), FullScreenState::None);
    EXPECT_FALSE(ad.CanShowAd());

    ad.Show();  // a used ad does not open again
    Step(0.016);
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{
                               "interstitial failed " +
                               std::to_string(static_cast<int>(AdErrorCode::AdAlreadyUsed))});
    EXPECT_TRUE(rec_.NoneOnThisThread());
}

// The reward belongs to the show: the first EarnReward while the ad is up pays, a repeat returns
// false, and so does a call after the ad was closed.
TEST_F(AdSdkTest, RewardedKindsPayOncePerShowWhenThePlayerEarns) {
    LoadKind(sdk_, rec_, held_, AdKind::Rewarded, "r/1");
    LoadKind(sdk_, rec_, held_, AdKind::RewardedInterstitial, "ri/1");
    Step(1);
    rec_.Take();
    auto onReward = [this](const std::string& name) {
        return [this, name](const Reward& r) {
            // The cast keeps the text at "1" whatever numeric type the amount has, so the expected
            // line needs no decimals.
            rec_.Add(name + " reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        };
    };

    held_.rewarded->Show(onReward("rewarded"));
    EXPECT_TRUE(sdk_.EarnReward());
    EXPECT_FALSE(sdk_.EarnReward());
    EXPECT_TRUE(sdk_.CloseAd());
    Step(0.016);
    // Show, earn and close all happened before this step, so their callbacks arrive together in
    // the order of the calls, with the reward ahead of closed.
    EXPECT_EQ(rec_.Take(), (std::vector<std::string>{
                               "rewarded opened", "rewarded impression", "rewarded paid 1000USD",
                               "rewarded reward coins 1", "rewarded closed"}));

    held_.rewardedInterstitial->Show(onReward("rewardedinterstitial"));
    Step(0.016);
    rec_.Take();
    EXPECT_TRUE(sdk_.CloseAd());  // dismissed without earning: nothing paid
    EXPECT_FALSE(sdk_.EarnReward());
    Step(0.016);
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{"rewardedinterstitial closed"});
}

TEST_F(AdSdkTest, ShowFailuresRaiseTheFailedEventAndNothingElse) {
    const auto failed = [](AdErrorCode code) {
        return "failed " + std::to_string(static_cast<int>(code));
    };
    LoadKind(sdk_, rec_, held_, AdKind::Interstitial, "i/1");
    LoadKind(sdk_, rec_, held_, AdKind::Rewarded, "r/1");
    Step(1);
    rec_.Take();

    // A failed show uses the ad up: the state goes back to none and CanShowAd turns false, both
    // before the failed event is delivered.
    sdk_.FailNextShow();
    held_.interstitial->Show();
    EXPECT_EQ(sdk_.GetSnapshot().Of(AdKind::Interstitial), FullScreenState::None);
    EXPECT_FALSE(held_.interstitial->CanShowAd());
    Step(0.016);
    EXPECT_EQ(rec_.Take(),
              std::vector<std::string>{"interstitial " + failed(AdErrorCode::InternalError)});
    EXPECT_FALSE(sdk_.GetSettings().failNextShow) << "armed for one show only";

    // The earlier interstitial is spent, so a new one is loaded to occupy the screen. The rewarded
    // ad from the first loads is still held.
    LoadKind(sdk_, rec_, held_, AdKind::Interstitial, "i/1");
    Step(1);
    rec_.Take();
    held_.interstitial->Show();
    held_.rewarded->Show(nullptr);  // the screen is taken
    Step(0.016);
    EXPECT_EQ(rec_.Take(),
              (std::vector<std::string>{"interstitial opened", "interstitial impression",
                                        "interstitial paid 1000USD",
                                        "rewarded " + failed(AdErrorCode::AnotherAdShowing)}));
}

TEST_F(AdSdkTest, DestroyStopsEverythingOfThatAd) {
    Settings settings;
    // With autoEarn on, the rewarded ad would pay by itself during the ten-second step below. The
    // empty recorder thus proves that Destroy cancelled the reward as well as the queued events.
    settings.autoEarn = true;
    sdk_.SetSettings(settings);
    LoadKind(sdk_, rec_, held_, AdKind::Rewarded, "r/1");
    LoadKind(sdk_, rec_, held_, AdKind::Interstitial, "i/1");
    Step(1);
    rec_.Take();

    RewardedAd shown = *held_.rewarded;
    shown.Show([this](const Reward&) { rec_.Add("reward"); });
    sdk_.ClickAd();
    shown.Destroy();  // before any of its events were raised, and before it paid
    // This ad was loaded but not shown, so the test covers Destroy for an ad in hand as well as
    // for one on the screen.
    held_.interstitial->Destroy();
    Step(10);
    EXPECT_TRUE(rec_.Take().empty());
    EXPECT_FALSE(shown.CanShowAd());
    EXPECT_FALSE(held_.interstitial->CanShowAd());
    EXPECT_FALSE(sdk_.GetTestAdScreen({}).card.has_value());
    // Destroy already took the ad off the screen, so there is nothing left to close.
    EXPECT_FALSE(sdk_.CloseAd());
    EXPECT_EQ(sdk_.FormatAds(),
              "interstitial=none rewarded=none rewardedinterstitial=none banners=[]");

    shown.Show(nullptr);  // every call on a dead handle is a quiet no-op
    shown.SetEvents(RecordingEvents(rec_, "dead"));
    shown.Destroy();
    // A default-constructed handle has had no ad behind it at all, and Show on it must be just as
    // quiet.
    InterstitialAd{}.Show();
    Step(1);
    EXPECT_TRUE(rec_.Take().empty());
}

TEST_F(AdSdkTest, BannerViewGoesThroughShownHiddenAndNone) {
    // A view counts as shown from its creation, before any ad is requested. Whether an ad has
    // arrived is kept apart in the loaded flag.
    BannerView first = sdk_.CreateBannerView("b/1", AdSize::Banner(), AdPosition::Top);
    BannerView second = sdk_.CreateBannerView("b/2", AdSize::MediumRectangle(), AdPosition::Center);
    second.SetEvents({[this] { rec_.Add("second loaded"); }, nullptr});
    EXPECT_EQ(
        sdk_.FormatAds(),
        "interstitial=none rewarded=none rewardedinterstitial=none banners=[0:shown,1:shown]");

    first.LoadAd({});
    // Hiding does not cancel the pending load: after the step the first view is hidden and loaded
    // at the same time.
    first.Hide();
    second.Hide();
    second.Show();
    EXPECT_FALSE(sdk_.GetSnapshot().banners[0].loaded);
    Step(1);
    Snapshot snap = sdk_.GetSnapshot();
    ASSERT_EQ(snap.banners.size(), 2u);
    EXPECT_EQ(snap.banners[0].state, BannerState::Hidden);
    EXPECT_TRUE(snap.banners[0].loaded);
    EXPECT_EQ(snap.banners[1].state, BannerState::Shown);
    EXPECT_EQ(snap.banners[1].unitId, "b/2");
    EXPECT_EQ(snap.banners[1].size, AdSize::MediumRectangle());
    EXPECT_EQ(snap.banners[1].position, AdPosition::Center);

    second.LoadAd({});
    second.Destroy();  // its pending load dies with it
    second.Show();
    Step(1);
    EXPECT_TRUE(rec_.Take().empty());
    // The destroyed view stays in the list as none, so the numbers of the other views do not
    // shift, and Show does not bring it back.
    EXPECT_EQ(
        sdk_.FormatAds(),
        "interstitial=none rewarded=none rewardedinterstitial=none banners=[0:hidden,1:none]");
    // One request for each LoadAd. Creating the views adds none, and the load that died with its
    // view still counts.
    EXPECT_EQ(sdk_.GetRequests().size(), 2u);
}

// Requests are recorded when the call is made, so this test does not step the clock. Each record
// keeps a copy of the configuration then in force, and later changes must not reach the earlier
// ones.
TEST_F(AdSdkTest, RecordsEveryRequestWithItsExtrasAndTheConfigurationOfTheTime) {
    sdk_.SetRequestConfiguration(
        {MaxAdContentRating::G, false, TagForChildDirectedTreatment::False});
    AdRequest nonPersonal;
    // "npa" is added twice but must appear once, as the expected {npa=1,rdp=1} shows.
    nonPersonal.AddExtra("npa", "1").AddExtra("rdp", "1").AddExtra("npa", "1");
    LoadKind(sdk_, rec_, held_, AdKind::Interstitial, "ca-app-pub-x/1", nonPersonal);
    LoadKind(sdk_, rec_, held_, AdKind::Banner, "ca-app-pub-x/b", nonPersonal);
    sdk_.SetRequestConfiguration(
        {MaxAdContentRating::MA, true, TagForChildDirectedTreatment::True});
    LoadKind(sdk_, rec_, held_, AdKind::Rewarded, "ca-app-pub-x/2");
    sdk_.SetRequestConfiguration({});
    AdRequest odd;
    // A key with a space and a value with quotes check the text form: both are put in quotes, and
    // the inner quotes get a backslash.
    odd.AddExtra("a b", "x=\"y\"");
    LoadKind(sdk_, rec_, held_, AdKind::RewardedInterstitial, "", odd);

    const auto requests = sdk_.GetRequests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].kind, AdKind::Interstitial);
    EXPECT_EQ(requests[0].unitId, "ca-app-pub-x/1");
    EXPECT_EQ(requests[0].extras, nonPersonal.GetExtras());
    EXPECT_EQ(
        requests[2].configuration,
        (RequestConfiguration{MaxAdContentRating::MA, true, TagForChildDirectedTreatment::True}));
    EXPECT_EQ(sdk_.FormatRequests(),
              (std::vector<std::string>{
                  "interstitial ca-app-pub-x/1 extras={npa=1,rdp=1} rating=G sameappkey=false "
                  "childdirected=false",
                  "banner ca-app-pub-x/b extras={npa=1,rdp=1} rating=G sameappkey=false "
                  "childdirected=false",
                  "rewarded ca-app-pub-x/2 extras={} rating=MA sameappkey=true childdirected=true",
                  "rewardedinterstitial \"\" extras={\"a b\"=\"x=\\\"y\\\"\"} rating=unspecified "
                  "sameappkey=false childdirected=unspecified",
              }));
}

// A full-screen kind reads loading from the moment of the call, held once the ad has arrived, and
// shown as soon as Show returns. Only the change to held needs a step.
TEST_F(AdSdkTest, PrintAdsFollowsEachKindThroughLoadingHeldAndShown) {
    const std::string none = "interstitial=none rewarded=none rewardedinterstitial=none banners=[]";
    EXPECT_EQ(sdk_.FormatAds(), none);
    LoadKind(sdk_, rec_, held_, AdKind::Interstitial, "i/1");
    LoadKind(sdk_, rec_, held_, AdKind::RewardedInterstitial, "ri/1");
    EXPECT_EQ(sdk_.FormatAds(),
              "interstitial=loading rewarded=none rewardedinterstitial=loading banners=[]");
    Step(1);
    LoadKind(sdk_, rec_, held_, AdKind::Banner, "b/1");
    EXPECT_EQ(sdk_.FormatAds(),
              "interstitial=held rewarded=none rewardedinterstitial=held banners=[0:shown]");
    held_.banner->Hide();
    held_.rewardedInterstitial->Show(nullptr);
    EXPECT_EQ(sdk_.FormatAds(),
              "interstitial=held rewarded=none rewardedinterstitial=shown banners=[0:hidden]");
}

TEST_F(AdSdkTest, CallbacksMayCallBackIntoTheSdk) {
    // Empties what was captured earlier, so that the single entry expected at the end can only
    // come from this test.
    Log::Get().TakeCaptured();
    sdk_.Initialize([this](const InitializationStatus&) {
        rec_.Add("init " + sdk_.FormatAds());
        sdk_.LoadRewardedAd(
            "r/1", {}, [this](std::optional<RewardedAd> ad, std::optional<AdError>) {
                // Just the opened and closed events are set. Impression and paid have no handler
                // here and so leave no line in the expected list.
                ad->SetEvents({.onAdFullScreenContentOpened =
                                   [this] {
                                       rec_.Add("opened, closing");
                                       sdk_.CloseAd();
                                   },
                               .onAdFullScreenContentClosed = [this] { rec_.Add("closed"); }});
                ad->Show([this](const Reward&) { rec_.Add("reward"); });
                // This runs before the opened event because Show only queues its events, while
                // EarnReward acts at once. Hence "earn ok" comes ahead of "opened, closing".
                rec_.Add(std::string("earn ") + (sdk_.EarnReward() ? "ok" : "refused"));
                sdk_.Advance(100);  // would wait for itself
            });
    });
    // Each stage is started by the callback of the one before it, from init to load, show and
    // close, so the chain needs several steps to run out.
    for (int frame = 1; frame <= 4; ++frame) Step(1);
    EXPECT_EQ(rec_.Take(), (std::vector<std::string>{
                               "init interstitial=none rewarded=none rewardedinterstitial=none "
                               "banners=[]",
                               "earn ok", "opened, closing", "reward", "closed"}));
    // The nested Advance(100) had no effect: the clock stands at the sum of the four steps, and
    // the refusal left one log line.
    EXPECT_EQ(sdk_.Now(), 4);
    const auto log = Log::Get().TakeCaptured();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("refused"), std::string::npos);
}

// The first callback throws on the SDK thread. The exception must end there as a log line, and the
// second callback, queued behind it, must still be delivered.
TEST_F(AdSdkTest, ACallbackThatThrowsIsLoggedAndTheRestStillArrive) {
    Log::Get().TakeCaptured();
    sdk_.Initialize([](const InitializationStatus&) { throw std::runtime_error("boom"); });
    sdk_.Initialize([this](const InitializationStatus&) { rec_.Add("second"); });
    Step(1);
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{"second"});
    EXPECT_EQ(Log::Get().TakeCaptured(), std::vector<std::string>{"adsdk: a callback threw: boom"});
}

TEST_F(AdSdkTest, WindowShowsTheRewardedCardCountdownAndBannerStrips) {
    Settings settings;
    settings.autoEarn = true;
    settings.autoEarnDelay = 5;
    sdk_.SetSettings(settings);
    LoadKind(sdk_, rec_, held_, AdKind::Rewarded, "r/1");
    Step(1);
    held_.rewarded->Show([this](const Reward&) { rec_.Add("reward"); });
    // Drops the load line. The events of Show are still queued at this point and turn up after the
    // next step.
    rec_.Take();

    const ScreenMetrics screen{1280, 720, 2.0f};
    TestAdScreen view = sdk_.GetTestAdScreen(screen);
    ASSERT_TRUE(view.card.has_value());
    EXPECT_EQ(view.card->kind, AdKind::Rewarded);
    EXPECT_TRUE(view.card->rewarded);
    EXPECT_DOUBLE_EQ(view.card->rewardCountdown, 5);
    EXPECT_TRUE(view.card->closeForfeitsReward);
    Step(3);
    // Three of the five seconds have passed, so 5 - 3 = 2 are left. The next step of 2 brings the
    // countdown to 0 and pays.
    EXPECT_DOUBLE_EQ(sdk_.GetTestAdScreen(screen).card->rewardCountdown, 2);
    EXPECT_EQ(rec_.Take(), (std::vector<std::string>{"rewarded opened", "rewarded impression",
                                                     "rewarded paid 1000USD"}));
    Step(2);
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{"reward"});
    view = sdk_.GetTestAdScreen(screen);
    EXPECT_TRUE(view.card->rewardEarned);
    EXPECT_FALSE(view.card->closeForfeitsReward);
    // The automatic reward has already paid for this show, so earning by hand is refused.
    EXPECT_FALSE(sdk_.EarnReward());
    EXPECT_TRUE(sdk_.CloseAd());
    EXPECT_FALSE(sdk_.GetTestAdScreen(screen).card.has_value());

    // 640 x 360 dp: the adaptive strip is capped at 15% of the height.
    sdk_.SetScreen(screen);
    const AdSize adaptive =
        sdk_.GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth);
    // The height is 720 / 2 = 360 dp, and 15% of that is 54.
    EXPECT_EQ(adaptive, (AdSize{AdSize::Type::AnchoredAdaptive, AdSize::kFullWidth, 54,
                                Orientation::Landscape}));
    std::vector<BannerView> views;
    views.push_back(sdk_.CreateBannerView("b/0", AdSize::Banner(), AdPosition::Bottom));
    views.push_back(sdk_.CreateBannerView("b/1", adaptive, AdPosition::Top));
    views.push_back(sdk_.CreateBannerView("b/2", AdSize::Custom(320, 100), AdPosition::TopRight));
    views.back().Hide();
    views.push_back(
        sdk_.CreateBannerView("b/3", AdSize::MediumRectangle(), AdPosition::BottomLeft));
    for (BannerView& v : views) v.LoadAd({});
    // Shown but empty: a view whose load has not come back puts nothing on screen.
    views.push_back(sdk_.CreateBannerView("b/4", AdSize::Banner(), AdPosition::Center));
    EXPECT_TRUE(sdk_.GetTestAdScreen(screen).banners.empty()) << "no ad has arrived yet";
    Step(1);
    views.back().LoadAd({});
    view = sdk_.GetTestAdScreen(screen);
    // Five views exist, but b/2 is hidden and the load of b/4 has not come back, so b/0, b/1 and
    // b/3 remain.
    ASSERT_EQ(view.banners.size(), 3u);
    EXPECT_EQ(view.banners[0].id, views[0].Id());
    // Rectangles are x, y, width and height in pixels. At scale 2 the banner is 640 x 100, so x =
    // (1280 - 640) / 2 = 320 and y = 720 - 100 = 620.
    EXPECT_EQ(view.banners[0].rect, (PixelRect{320, 620, 640, 100}));
    EXPECT_EQ(view.banners[1].rect, (PixelRect{0, 0, 1280, 108}));
    // The index is the view's place among all created views, so the gap left by the hidden one
    // stays.
    EXPECT_EQ(view.banners[2].index, 3);
    // A 300 x 250 rectangle becomes 600 x 500 pixels, and 720 - 500 puts its top at 220.
    EXPECT_EQ(view.banners[2].rect, (PixelRect{0, 220, 600, 500}));

    sdk_.SetScreen({720, 1280, 2.0f});  // portrait: 360 dp wide
    // In portrait the height is 640 dp and 15% of it would be 96, so the 56 here is not the result
    // of the cap.
    EXPECT_EQ(
        sdk_.GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::kFullWidth),
        (AdSize{AdSize::Type::AnchoredAdaptive, AdSize::kFullWidth, 56, Orientation::Portrait}));
}

// The window's close button works before the reward is due; the reward then never comes.
TEST_F(AdSdkTest, ARewardedCardClosedBeforeItPaysNeverPays) {
    Settings settings;
    settings.autoEarn = true;
    settings.autoEarnDelay = 5;
    sdk_.SetSettings(settings);
    LoadKind(sdk_, rec_, held_, AdKind::Rewarded, "r/1");
    Step(1);
    held_.rewarded->Show([this](const Reward&) { rec_.Add("reward"); });
    Step(2);
    rec_.Take();
    EXPECT_TRUE(sdk_.CloseAd());
    // Goes well past the moment the reward was due, five seconds after the show, so a countdown
    // that survived the close would be caught.
    Step(10);
    EXPECT_EQ(rec_.Take(), std::vector<std::string>{"rewarded closed"});
    EXPECT_FALSE(sdk_.GetTestAdScreen({}).card.has_value());
}

// Changes settings, configuration, clock, ads and banners first, so that each check after the
// reset compares against something that really was different.
TEST_F(AdSdkTest, ResetGoesBackToAFreshState) {
    Sdk& sdk = sdk_;
    sdk.FailNextShow();
    sdk.SetRequestConfiguration({MaxAdContentRating::T, true, TagForChildDirectedTreatment::True});
    sdk.LoadInterstitialAd("i/1", {}, Keep(rec_, held_, &Held::interstitial, "interstitial"));
    sdk.Advance(5);
    ASSERT_TRUE(held_.interstitial.has_value());
    sdk.CreateBannerView("b/1", AdSize::Banner(), AdPosition::Top);

    sdk.ResetForTests();
    // The banner list is empty again, whereas a destroyed view would still be listed as none.
    EXPECT_EQ(sdk.FormatAds(),
              "interstitial=none rewarded=none rewardedinterstitial=none banners=[]");
    EXPECT_TRUE(sdk.GetRequests().empty());
    EXPECT_EQ(sdk.Now(), 0);
    EXPECT_FALSE(sdk.IsInitialized());
    EXPECT_FALSE(sdk.GetSettings().failNextShow);
    EXPECT_EQ(sdk.GetRequestConfiguration(), RequestConfiguration{});
    EXPECT_FALSE(held_.interstitial->CanShowAd()) << "handles from before the reset are inert";
    // Loads another interstitial after the reset, so that an old handle that wrongly matched the
    // new ad would report that it can show. The null callback must be accepted too.
    sdk.LoadInterstitialAd("i/2", {}, nullptr);
    sdk.Advance(5);
    EXPECT_FALSE(held_.interstitial->CanShowAd());
}

}  // namespace
}  // namespace dovo::adsdk
