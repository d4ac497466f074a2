/*
 * Plays the ad manager in loaded fixture scenes and judges it from outside. A test first stores
 * preferences or sets failures, then loads a scene, lets frames or seconds pass, and reads the
 * requests, views and ad states recorded by the SDK. The order matters: a failure must be set
 * before the load or show it is meant for. Requests made inside a call can be counted at once,
 * while outcomes need time to pass first. RequestClock and ExpectGaps turn the growing request
 * list into measured retry delays.
 */
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ads/ads_probes.h"
#include "support/ads/ads_run.h"

using namespace game;

using dovo::adsdk::AdKind;
using dovo::adsdk::FullScreenState;
using dovo::adsdk::MaxAdContentRating;
using dovo::adsdk::TagForChildDirectedTreatment;

namespace {

const dovo::adsdk::AdRequest::Extras kNonPersonalised = {{"npa", "1"}, {"rdp", "1"}};

bool PanelShown(AdsRun& run) {
    return run.ads().AdMayAppearPanel && run.ads().AdMayAppearPanel->activeInHierarchy();
}

bool AllFullScreenHeld(AdsRun& run) {
    return run.State(AdKind::Interstitial) == FullScreenState::Held &&
           run.State(AdKind::Rewarded) == FullScreenState::Held &&
           run.State(AdKind::RewardedInterstitial) == FullScreenState::Held;
}

// Game seconds at which each request was made, by kind, sampled after every frame.
class RequestClock {
public:
    /// Leaves out the requests made so far.
    void Skip(AdsRun& run) { seen_ = run.sdk().GetRequests().size(); }
    // Call it after every frame: a request is stamped with the time of the sample that first sees
    // it, so skipped frames would shift the stamps. seen_ then moves past it, and it is not
    // stamped again.
    void Sample(AdsRun& run) {
        const auto all = run.sdk().GetRequests();
        for (; seen_ < all.size(); ++seen_)
            times_[all[seen_].kind].push_back(run.world().time().time);
    }
    // Differences between neighbouring stamps: 1, 4 and 9 give 3 and 5. With no request or a
    // single one the result is empty.
    std::vector<double> Gaps(AdKind kind) {
        std::vector<double> gaps;
        const auto& t = times_[kind];
        for (std::size_t i = 1; i < t.size(); ++i) gaps.push_back(t[i] - t[i - 1]);
        return gaps;
    }
    std::size_t Count(AdKind kind) { return times_[kind].size(); }

private:
    std::size_t seen_ = 0;
    std::map<AdKind, std::vector<double>> times_;
};

// A retry's delay starts when the failed load reports back, so the gap between two requests is the
// load latency plus the delay. Both stamps are taken only once per frame, hence the tolerance of
// two and a half frames.
void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& delays,
                double latency) {
    ASSERT_EQ(gaps.size(), delays.size());
    for (std::size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], latency + delays[i], 2.5 * AdsRun::kFrame) << "reload " << i + 1;
}

}  // namespace

TEST(AdsManagerTest, FailedLoadsRetryAfterGrowingDelaysWithOneCounterPerKind) {
    AdsRun run;
    const double latency = run.sdk().GetSettings().loadLatency;
    run.sdk().FailNextLoads(AdKind::Interstitial, 7);
    run.sdk().FailNextLoads(AdKind::Rewarded, 2);
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    RequestClock clock;
    // The seven delays add up to 190 s, which leaves 10 s of the 200 for the latencies of eight
    // loads and for a surplus request to show up.
    while (run.world().time().time < 200) {
        run.Frames(1);
        clock.Sample(run);
    }
    // Seven interstitial failures in a row; the eighth load succeeds and nothing follows.
    ExpectGaps(clock.Gaps(AdKind::Interstitial), {2, 4, 8, 16, 32, 64, 64}, latency);
    EXPECT_EQ(run.State(AdKind::Interstitial), FullScreenState::Held);
    EXPECT_EQ(run.Get<int>("ReloadInterstitialAdAttempts"), 0);
    // The rewarded kind counts its own two failures; the rewarded interstitial never failed.
    ExpectGaps(clock.Gaps(AdKind::Rewarded), {2, 4}, latency);
    EXPECT_EQ(clock.Count(AdKind::RewardedInterstitial), 1u);

    // After a success the next failure waits 2 s again, whatever the interstitial went through.
    run.sdk().FailNextLoads(AdKind::Rewarded, 1);
    // This uses up the ad held since the first part, so the failure set above is left for the
    // reload that closing causes.
    run.ads().ShowRewardedVideoAd();
    run.Frames(1);
    RequestClock afterClose;
    // Skipping before the close makes the reload the first stamped request, so the single gap runs
    // from it to its retry.
    afterClose.Skip(run);
    ASSERT_TRUE(run.sdk().CloseAd());
    const double closedAt = run.world().time().time;
    while (run.world().time().time < closedAt + 10) {
        run.Frames(1);
        afterClose.Sample(run);
    }
    ExpectGaps(afterClose.Gaps(AdKind::Rewarded), {2}, latency);
    // Two failures and a success before, then the failed reload and its successful retry: 3 + 2 =
    // 5.
    EXPECT_EQ(run.Requests(AdKind::Rewarded).size(), 5u);
    EXPECT_EQ(run.State(AdKind::Rewarded), FullScreenState::Held);
}

TEST(AdsManagerTest, OnlyAnExactYesMakesRequestsPersonalised) {
    struct Case {
        std::optional<std::string> stored;
        bool consent;
    };
    const std::vector<Case> cases = {
        {"Yes", true}, {"yes", false}, {"", false}, {"No", false}, {std::nullopt, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? "\"" + *c.stored + "\"" : "absent");
        AdsRun run;
        // Stored ahead of the load so that the manager finds it on starting; an absent key is a
        // case apart from an empty string.
        if (c.stored) run.store().SetString("IsPrivacyPolicyAccepted", *c.stored);
        ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
        run.ads().ShowBanner_Admob(0);  // before the network is ready
        ASSERT_TRUE(run.WaitUntil([&] { return AllFullScreenHeld(run); }));

        EXPECT_EQ(run.Get<bool>("IsPrivacyPolicyAccepted"), c.consent);
        const auto requests = run.sdk().GetRequests();
        ASSERT_EQ(requests.size(), 6u);  // slot 0 early and again, slot 1, three full-screen kinds
        for (const auto& r : requests) {
            SCOPED_TRACE(r.unitId);
            EXPECT_EQ(r.extras, c.consent ? dovo::adsdk::AdRequest::Extras() : kNonPersonalised);
            EXPECT_EQ(r.configuration.sameAppKeyEnabled, c.consent);
            // The rating and the child-directed tag are the same with and without consent; the
            // extras and the app key setting follow it.
            EXPECT_EQ(r.configuration.maxAdContentRating, MaxAdContentRating::G);
            EXPECT_EQ(r.configuration.tagForChildDirectedTreatment,
                      TagForChildDirectedTreatment::False);
        }
        // Reading the key must not write a default back: if it was absent, it still is.
        EXPECT_EQ(run.store().HasKey("IsPrivacyPolicyAccepted"), c.stored.has_value());
    }
}

TEST(AdsManagerTest, BannersAndInterstitialsNeedIsAdRemovedExactlyNo) {
    struct Case {
        std::optional<std::string> stored;
        bool adsOn;
    };
    const std::vector<Case> cases = {
        {"No", true}, {std::nullopt, true}, {"no", false}, {"", false}, {"Yes", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? "\"" + *c.stored + "\"" : "absent");
        AdsRun run;
        if (c.stored) run.store().SetString("IsAdRemoved", *c.stored);
        ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
        // After the load an absent key reads as No, while a stored value, even the empty one, is
        // left as it was.
        EXPECT_EQ(run.store().GetString("IsAdRemoved"), c.stored.value_or("No"));
        // The interstitial is left out of the condition: with ads off it is not requested, so
        // waiting for it would fail.
        ASSERT_TRUE(run.WaitUntil([&] {
            return run.State(AdKind::Rewarded) == FullScreenState::Held &&
                   run.State(AdKind::RewardedInterstitial) == FullScreenState::Held;
        }));
        // One more second, so that a count of 0 below means that no request comes, not that it is
        // still on its way.
        run.Wait(1);

        EXPECT_EQ(run.Requests(AdKind::Banner).size(), c.adsOn ? 2u : 0u);
        EXPECT_EQ(run.Requests(AdKind::Interstitial).size(), c.adsOn ? 1u : 0u);
        run.ads().LoadInterstitialAd_Admob();
        EXPECT_EQ(run.Requests(AdKind::Interstitial).size(), c.adsOn ? 2u : 0u);

        run.ads().ShowBanner_Admob(1);
        const auto banners = run.sdk().GetSnapshot().banners;
        ASSERT_EQ(banners.size(), c.adsOn ? 2u : 0u);
        if (c.adsOn) {
            EXPECT_EQ(banners[1].state, dovo::adsdk::BannerState::Shown);
        }

        run.ads().ShowInterstitial();
        // With ads off the caller may go on at once and no panel appears; with ads on it has to
        // wait, with the panel up.
        EXPECT_EQ(run.ads().MoveOnAfterAd(), !c.adsOn);
        EXPECT_EQ(PanelShown(run), c.adsOn);

        // The rewarded kinds do not read the key.
        run.ads().ShowRewardedVideoAd();
        run.Frames(1);
        EXPECT_EQ(run.State(AdKind::Rewarded), FullScreenState::Shown);
    }
}

TEST(AdsManagerTest, InterstitialNotReadyShowsThePanelForOneRealSecondThenMovesOn) {
    AdsRun run({.fill = false});
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    run.Wait(1);  // the first loads have failed; their retries wait in game time
    // Stops game time and with it the pending retries, so the release below is timed in real
    // seconds and the one extra request can only come from ShowInterstitial.
    run.world().time().timeScale = 0;
    const std::size_t before = run.Requests(AdKind::Interstitial).size();

    run.ads().ShowInterstitial();
    EXPECT_FALSE(run.ads().MoveOnAfterAd());
    EXPECT_TRUE(PanelShown(run));
    // 0.95 s is just short of the one second and the further 0.1 s ends just past it, at 1.05, so
    // the two checks bracket the release.
    run.Wait(0.95);
    EXPECT_FALSE(run.ads().MoveOnAfterAd());
    EXPECT_TRUE(PanelShown(run));
    run.Wait(0.1);
    EXPECT_TRUE(run.ads().MoveOnAfterAd());
    EXPECT_FALSE(PanelShown(run));
    EXPECT_EQ(run.Requests(AdKind::Interstitial).size(), before + 1);
}

TEST(AdsManagerTest, InterstitialOnScreenHoldsTheCallerUntilItClosesOrFails) {
    for (const bool failsToOpen : {false, true}) {
        SCOPED_TRACE(failsToOpen ? "fails to open" : "closed by the player");
        AdsRun run;
        ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
        ASSERT_TRUE(run.WaitUntil([&] { return AllFullScreenHeld(run); }));
        // Has to be set before the wait below, because the ad opens by itself about a second after
        // ShowInterstitial.
        if (failsToOpen) run.sdk().FailNextShow();
        const std::size_t before = run.Requests(AdKind::Interstitial).size();

        run.ads().ShowInterstitial();
        run.Wait(1.05);
        if (!failsToOpen) {
            EXPECT_EQ(run.State(AdKind::Interstitial), FullScreenState::Shown);
            // Far longer than the notice: once the ad is on screen, passing time does not release
            // the caller.
            run.Wait(5);
            EXPECT_FALSE(run.ads().MoveOnAfterAd());
            EXPECT_TRUE(PanelShown(run));  // behind the ad
            EXPECT_EQ(run.Requests(AdKind::Interstitial).size(), before);
            ASSERT_TRUE(run.sdk().CloseAd());
            run.Frames(1);
        }
        // Both cases meet here with the same outcome: the caller is released, the panel hidden and
        // one replacement load started.
        EXPECT_TRUE(run.ads().MoveOnAfterAd());
        EXPECT_FALSE(PanelShown(run));
        EXPECT_EQ(run.Requests(AdKind::Interstitial).size(), before + 1);
        EXPECT_TRUE(run.WaitUntil(
            [&] { return run.State(AdKind::Interstitial) == FullScreenState::Held; }));
    }
}

TEST(AdsManagerTest, RewardIsPaidByTheActiveScenesManagerOnceAndOnTheMainThread) {
    struct Case {
        std::vector<std::string> scenes;
        bool rewardedInterstitial;
        int rewardedNo;
        int getCoins, giveReward, doubleCoins;
    };
    // The last three numbers are the expected payments. In the menu 1 leads to getCoins and 2 to
    // giveReward, while 0 and 3 pay nothing; in the gameplay scene 1 leads to doubleCoins and 2
    // pays nothing.
    const std::vector<Case> cases = {
        {{"DovovOzuzuMainMenu"}, false, 1, 1, 0, 0},
        {{"DovovOzuzuMainMenu"}, true, 2, 0, 1, 0},
        {{"DovovOzuzuMainMenu"}, false, 0, 0, 0, 0},
        {{"DovovOzuzuMainMenu"}, true, 3, 0, 0, 0},
        {{"DovovOzuzuMainMenu", "DovovOzuzuGameplay"}, false, 1, 0, 0, 1},
        {{"DovovOzuzuMainMenu", "DovovOzuzuGameplay"}, true, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenes.back() + " RewardedNo " + std::to_string(c.rewardedNo));
        AdsRun run;
        for (const auto& scene : c.scenes) ASSERT_EQ(run.Load(scene), "");
        const AdKind kind =
            c.rewardedInterstitial ? AdKind::RewardedInterstitial : AdKind::Rewarded;
        auto show = [&] {
            if (c.rewardedInterstitial)
                run.ads().ShowRewardedInterstitialAd();
            else
                run.ads().ShowRewardedVideoAd();
        };
        ASSERT_TRUE(run.WaitUntil([&] { return run.State(kind) == FullScreenState::Held; }));
        auto* probe = run.world().FindObjectOfType<RewardProbe>();
        ASSERT_NE(probe, nullptr);

        show();
        run.ads().RewardedNo = c.rewardedNo;  // as the callers do, after the show returns
        run.Frames(1);
        ASSERT_TRUE(run.sdk().EarnReward());
        // The frame gives the main thread its turn to pay; the probe's record of the paying thread
        // is compared below.
        run.Frames(1);
        EXPECT_EQ(probe->getCoins, c.getCoins);
        EXPECT_EQ(probe->giveReward, c.giveReward);
        EXPECT_EQ(probe->doubleCoins, c.doubleCoins);
        // Cleared even when the number paid nothing, as with 3 in the menu or 2 in gameplay, so it
        // cannot pay later.
        EXPECT_EQ(run.ads().RewardedNo, 0);
        if (c.getCoins + c.giveReward + c.doubleCoins > 0) {
            EXPECT_EQ(probe->payThread, std::this_thread::get_id());
        }

        // A later reward callback that nobody asked a reward for pays nothing.
        ASSERT_TRUE(run.sdk().CloseAd());
        ASSERT_TRUE(run.WaitUntil([&] { return run.State(kind) == FullScreenState::Held; }));
        show();
        run.Frames(1);
        ASSERT_TRUE(run.sdk().EarnReward());
        run.Frames(1);
        // RewardedNo was not set this time and is still 0, so the total of the first round must
        // stand unchanged.
        EXPECT_EQ(probe->getCoins + probe->giveReward + probe->doubleCoins,
                  c.getCoins + c.giveReward + c.doubleCoins);
        EXPECT_EQ(run.ads().RewardedNo, 0);
    }
}

TEST(AdsManagerTest, RewardedRequestWithNoAdReadyPaysNothingAndLoadsOne) {
    AdsRun run({.fill = false});
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    run.Wait(1);
    auto* probe = run.world().FindObjectOfType<RewardProbe>();
    ASSERT_NE(probe, nullptr);
    for (int tap = 1; tap <= 3; ++tap) {
        SCOPED_TRACE("tap " + std::to_string(tap));
        // Counted afresh for each tap, because retries of failed loads can add requests of their
        // own during the waits.
        const std::size_t before = run.Requests(AdKind::Rewarded).size();
        run.ads().ShowRewardedVideoAd();
        run.ads().RewardedNo = 1;
        EXPECT_EQ(run.Requests(AdKind::Rewarded).size(), before + 1);
        run.Wait(1);
        EXPECT_EQ(probe->getCoins, 0);
    }
}

TEST(AdsManagerTest, OverlappingLoadsOfAKindLeaveOneAdLoaded) {
    AdsRun run({.fill = false});
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    run.Wait(1);  // the first interstitial load failed; its retry comes 2 s after
    // From here on loads succeed, so the manual one and the retry each bring an ad, and one of the
    // two has to go.
    run.sdk().SetFill(true);
    run.Wait(1.5);
    run.ads().LoadInterstitialAd_Admob();  // still under way when the retry starts another
    ASSERT_TRUE(run.WaitUntil([&] { return run.Requests(AdKind::Interstitial).size() == 3; }));
    run.Wait(1);
    ASSERT_EQ(run.State(AdKind::Interstitial), FullScreenState::Held);

    // Once the kept ad is shown and gone, no older one may still be loaded behind it.
    run.ads().ShowInterstitial();
    run.Wait(1.05);
    ASSERT_EQ(run.State(AdKind::Interstitial), FullScreenState::Shown);
    ASSERT_TRUE(run.sdk().CloseAd());
    run.Frames(1);
    // This is the reload started by the close; an ad left over from the overlap would read as Held
    // instead.
    EXPECT_EQ(run.State(AdKind::Interstitial), FullScreenState::Loading);
}

TEST(AdsManagerTest, BannerOperationsIgnoreIndicesOutsideTheSlots) {
    AdsRun run;
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    ASSERT_TRUE(run.WaitUntil([&] { return run.sdk().GetSnapshot().banners.size() == 2; }));
    const std::string before = run.sdk().FormatAds();
    // The valid slots are 0 and 1, so -1 and 2 are the nearest misses and the INT limits the
    // extremes.
    for (const int index : {-1, 2, 3, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        run.ads().ShowBanner_Admob(index);
        run.ads().HideBanner_Admob(index);
        run.ads().DestroyBanner_Admob(index);
        EXPECT_EQ(run.sdk().FormatAds(), before);
    }
    run.ads().ShowBanner_Admob(1);
    EXPECT_EQ(run.sdk().GetSnapshot().banners[1].state, dovo::adsdk::BannerState::Shown);
    run.ads().HideBanner_Admob(1);
    EXPECT_EQ(run.sdk().GetSnapshot().banners[1].state, dovo::adsdk::BannerState::Hidden);
    run.ads().DestroyBanner_Admob(0);
    run.ads().ShowBanner_Admob(0);  // a new view, loaded and shown
    const auto banners = run.sdk().GetSnapshot().banners;
    // The SDK keeps the destroyed view's entry, with state None, and appends the new one: slot 0
    // is now at index 2, slot 1 still at index 1.
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0].state, dovo::adsdk::BannerState::None);
    EXPECT_EQ(banners[2].state, dovo::adsdk::BannerState::Shown);
    EXPECT_EQ(banners[2].unitId, "banner/top");
    EXPECT_EQ(run.Requests(AdKind::Banner).size(), 3u);
}

TEST(AdsManagerTest, ManagerOfALaterSceneDestroysItselfAndTheFirstKeepsEverything) {
    AdsRun run;
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    ASSERT_TRUE(run.WaitUntil([&] { return AllFullScreenHeld(run); }));
    AdsManager* first = &run.ads();
    // Held as a Ref so that it turns null if the panel is destroyed with its scene, which the
    // assertion below would catch.
    const dovo::Ref<dovo::GameObject> panel = first->AdMayAppearPanel;

    ASSERT_EQ(run.Load("DovovOzuzuGameplay"), "");
    run.Wait(2);
    EXPECT_EQ(run.world().FindComponents(AdsManager::StaticType()).size(), 1u);
    EXPECT_EQ(AdsManager::instance.Get(), first);
    EXPECT_EQ(first->InterstitialAdId_Admob, "interstitial/menu");
    EXPECT_TRUE(AllFullScreenHeld(run));
    EXPECT_EQ(run.sdk().GetRequests().size(), 5u);  // nothing loaded for the second
    EXPECT_EQ(run.sdk().GetRequestConfiguration().maxAdContentRating, MaxAdContentRating::G);

    // The notice panel went along with the first manager.
    ASSERT_TRUE(panel);
    EXPECT_EQ(first->AdMayAppearPanel, panel.Get());
    run.ads().ShowInterstitial();
    EXPECT_TRUE(PanelShown(run));
    run.Wait(1.05);
    EXPECT_EQ(run.State(AdKind::Interstitial), FullScreenState::Shown);
}

TEST(AdsManagerTest, AccessorBeforeTheScenesManagerWakesLeavesAnUnconfiguredManager) {
    AdsRun run;
    // In this fixture the accessor is reached before the scene's own manager wakes, so it creates
    // a bare manager, and the configured one gives way to it.
    ASSERT_EQ(run.Load("AdsEarlyAccess"), "");
    ASSERT_EQ(run.world().FindComponents(AdsManager::StaticType()).size(), 1u);
    AdsManager& manager = run.ads();
    EXPECT_EQ(manager.gameObject().name(), "AdsManager");
    EXPECT_EQ(run.world().FindByPath("ConfiguredAds"), nullptr);
    EXPECT_TRUE(manager.InterstitialAdId_Admob.empty());
    EXPECT_TRUE(manager.bannerAd_Admob.empty());
    EXPECT_TRUE(manager.AdMayAppearPanel.IsNone());

    // Its loads fail for want of unit ids and keep retrying; banner operations do nothing.
    run.Wait(5);
    for (const AdKind kind :
         {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial}) {
        const auto requests = run.Requests(kind);
        // The first load and the retry 2 s after its failure both fit into the 5 s.
        ASSERT_GE(requests.size(), 2u);
        EXPECT_EQ(requests.front().unitId, "");
    }
    EXPECT_GE(run.Get<int>("ReloadRewardedAdAttempts"), 2);
    manager.ShowBanner_Admob(0);
    // The slot list is empty, so index 0 is already outside it.
    EXPECT_TRUE(run.sdk().GetSnapshot().banners.empty());

    // Without a panel the interstitial path still lets the caller move on.
    manager.ShowInterstitial();
    EXPECT_FALSE(manager.MoveOnAfterAd());
    run.Wait(1.05);
    EXPECT_TRUE(manager.MoveOnAfterAd());

    // It survives loads, and the menu's configured manager gives way to it as well.
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    EXPECT_EQ(&run.ads(), &manager);
    EXPECT_EQ(run.world().FindComponents(AdsManager::StaticType()).size(), 1u);
}

TEST(AdsManagerTest, FieldsAreQueryableAndOperationsCallableByName) {
    AdsRun run;
    ASSERT_EQ(run.Load("DovovOzuzuMainMenu"), "");
    ASSERT_TRUE(run.WaitUntil([&] { return AllFullScreenHeld(run); }));
    EXPECT_EQ(std::get<dovo::EnumValue>(run.Field("interstitialAd_Admob").value).name, "ready");
    EXPECT_EQ(std::get<dovo::EnumValue>(run.Field("Macr").value).name, "G");
    run.Call("ShowBanner_Admob", 0);
    EXPECT_EQ(run.sdk().GetSnapshot().banners[0].state, dovo::adsdk::BannerState::Shown);
    run.Call("ShowInterstitial");
    EXPECT_FALSE(run.Get<bool>("IsMoveOn"));
    run.Wait(1.05);
    EXPECT_EQ(std::get<dovo::EnumValue>(run.Field("interstitialAd_Admob").value).name, "used");

    // Scene data cannot set run-time state, also inside a banner slot.
    const std::string error = run.scenes().LoadFromText(
        "Broken",
        R"({"objects": [{"name": "A", "components": [{"type": "AdsManager",
            "bannerAd_Admob": [{"IsPrivacyPolicyAcceptedBanner": false}]}]}]})");
    // Load errors come back as text, empty on success; only the telling fragment is matched, so
    // the wording around it may change.
    EXPECT_NE(error.find("run-time state"), std::string::npos) << error;
}
