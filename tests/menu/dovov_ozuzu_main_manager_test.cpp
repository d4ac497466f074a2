// The main menu's manager: the loading sequence of a run's first visit and of a return from
// gameplay, the countdown popup and its skip, the two coin rewards, the panel switches and back
// buttons, rating and quitting.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/app/app_services.h"
#include "engine/input/input.h"
#include "menu_run.h"
#include "support/run_exe.h"

namespace {

using dovo::adsdk::AdKind;
using MainMenu = MenuTest;

// One step at 60 frames a second. Times are compared within a few of these, because a change is
// seen at frame boundaries.
constexpr double kFrame = 1.0 / 60;

// The outer quotes are part of what Q prints for a text. The zero is fixed, so this fits single
// digits: 5 gives 05.
std::string Countdown(int n) { return "\"VIDEO WILL START IN 0" + std::to_string(n) + "\""; }

// The run waits 2 s of real time for the banners and 3 s of game time for the title, 5 s in total.
// The scale of 0 left behind would stop that game time, so the first frame has to set it back to
// 1.
TEST_F(MainMenu, TheFirstVisitShowsTheTitleAfterTwoRealAndThreeGameSecondsWithoutAnInterstitial) {
    MenuRun run(dir_);
    run.world().time().timeScale = 0;  // as a gameplay panel may leave it
    run.Frames(1);
    const double start = run.realtime();
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.loadingPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.mainPanel"), "inactive");

    const double banners = run.FramesUntil([&] { return run.BannerState(kTopBanner) == "shown"; });
    EXPECT_NEAR(banners - start, 2, 2 * kFrame);
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.isShowAd"), "true");

    const double title = run.Until("DovovOzuzuMainManager.mainPanel", "active");
    EXPECT_NEAR(title - start, 5, 3 * kFrame);
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.loadingPanel"), "inactive");
    EXPECT_EQ(run.BannerState(kTopBanner), "shown");
    EXPECT_EQ(run.BannerState(kBanner1), "hidden");
    EXPECT_EQ(run.AdState(AdKind::Interstitial), "held");  // never shown
    run.Do("wait 6");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.RewardedInterPopup"), "inactive");
    EXPECT_EQ(run.Q("AdsManager.AdMayAppearPanel"), "inactive");
}

// The path in order: 2 s of loading, a one-second notice, the interstitial, 3 s more after it
// closes, then the title with the popup counting from 5 to 1, and the rewarded interstitial at the
// end.
TEST_F(MainMenu, AReturnFromGameplayShowsTheInterstitialThenCountsDownToTheRewardedInterstitial) {
    MenuRun run(dir_);
    run.UntilTitle();
    run.ReturnFromGameplay();
    const double start = run.realtime();
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.isFromGamePlay"), "true");

    const double ad = run.FramesUntil([&] { return run.AdState(AdKind::Interstitial) == "shown"; });
    EXPECT_NEAR(ad - start, 3, 3 * kFrame);  // 2 s, then the one-second notice
    run.Do("wait 10");                       // the title waits for as long as the ad is up
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.mainPanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.loadingPanel"), "active");
    run.Do("ads close");
    const double closed = run.realtime();

    // `previous` moves on with the steps, so a step is measured from the one before and small
    // frame errors do not add up over the countdown.
    double previous = run.Until("DovovOzuzuMainManager.mainPanel", "active");
    EXPECT_NEAR(previous - closed, 3, 3 * kFrame);
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.isFromGamePlay"), "false");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.RewardedInterPopup"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.RewardedInterTimerText"), Countdown(5));
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    for (int n = 4; n >= 1; --n) {
        const double at = run.Until("DovovOzuzuMainManager.RewardedInterTimerText", Countdown(n));
        EXPECT_NEAR(at - previous, 1, 2 * kFrame) << n;
        previous = at;
    }
    EXPECT_EQ(run.AdState(AdKind::RewardedInterstitial), "held");
    const double end = run.Until("DovovOzuzuMainManager.RewardedInterPopup", "inactive");
    EXPECT_NEAR(end - previous, 1, 2 * kFrame);
    EXPECT_EQ(run.AdState(AdKind::RewardedInterstitial), "shown");
    // The number is 2 for this ad and 1 for the coin offer's ad in watchAd further down, and goes
    // back to 0 once the reward is paid.
    EXPECT_EQ(run.Q("AdsManager.RewardedNo"), "2");
    EXPECT_EQ(run.BannerState(kBanner1), "shown");  // the countdown leaves it

    // The reward: 300 coins on every coin text and the message for 3 s of game time.
    run.Do("ads earn\nframes 2");
    const double paid = run.realtime();
    EXPECT_EQ(run.Q("pref Coins"), "300");
    EXPECT_EQ(run.Q("CoinsManager.coinsText"), R"(["300","300"])");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.CoinsRewardedMsg"), "active");
    EXPECT_EQ(run.Q("AdsManager.RewardedNo"), "0");
    EXPECT_NEAR(run.Until("DovovOzuzuMainManager.CoinsRewardedMsg", "inactive") - paid, 3,
                3 * kFrame);
}

// With no ad to show, the steps close up: 2 s of loading, 1 s of notice and 3 s to the title, 6 s
// in all. The popup still follows.
TEST_F(MainMenu, WithoutAnInterstitialToShowAReturnGoesOnAfterTheOneSecondNotice) {
    MenuRun run(dir_);
    // Has to come before the first frames, or an interstitial could already have been loaded.
    run.Do("ads nofill");
    run.UntilTitle();
    run.ReturnFromGameplay();
    const double start = run.realtime();
    run.FramesUntil([&run] { return run.Q("AdsManager.AdMayAppearPanel") == "active"; });
    const double title = run.Until("DovovOzuzuMainManager.mainPanel", "active");
    EXPECT_NEAR(title - start, 2 + 1 + 3, 3 * kFrame);
    EXPECT_EQ(run.Q("AdsManager.AdMayAppearPanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.RewardedInterPopup"), "active");
}

// The first visit skips at 3, the second lets the countdown run out. The skip clears
// isShowRewardedInter, and its effect outlasts the scene change: the popup appears again on the
// second visit but ends without showing the ad.
TEST_F(MainMenu, SkippingTheCountdownHidesItAtOnceAndNoLaterPopupOfTheRunAsksForTheAd) {
    MenuRun run(dir_);
    run.UntilTitle();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        run.ReturnFromGameplay();
        run.FramesUntil([&] { return run.AdState(AdKind::Interstitial) == "shown"; });
        run.Do("ads close");
        run.Until("DovovOzuzuMainManager.RewardedInterTimerText", Countdown(3));
        if (visit == 0) {
            run.Do("press DovovOzuzuMainManager.OnSkipRewardedInterClick");
            EXPECT_EQ(run.Q("DovovOzuzuMainManager.RewardedInterPopup"), "inactive");
            EXPECT_EQ(run.BannerState(kBanner1), "hidden");
            EXPECT_EQ(run.Q("DovovOzuzuMainManager.isShowRewardedInter"), "false");
        } else {
            EXPECT_EQ(run.Q("DovovOzuzuMainManager.RewardedInterPopup"), "active");
            run.Until("DovovOzuzuMainManager.RewardedInterPopup", "inactive");
        }
        // The skip comes with 3 s left on the countdown, so 4 s is enough to catch a countdown
        // that went on running and showed the ad.
        run.Do("wait 4");
        EXPECT_EQ(run.AdState(AdKind::RewardedInterstitial), "held");
        EXPECT_EQ(run.Q("AdsManager.RewardedNo"), "0");
        EXPECT_EQ(run.Q("DovovOzuzuMainManager.RewardedInterPopup"), "inactive");
    }
}

TEST_F(MainMenu, BothCoinRewardsAdd300ToTheStoredBalanceAlsoAfterAPurchase) {
    MenuRun run(dir_);
    run.Do("pref Coins 600");
    run.UntilTitle();
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.totalCoins"), "600");

    const auto watchAd = [&run] {
        // The second call follows an ad that has been used up, so it must wait until another one
        // is loaded.
        run.FramesUntil([&] { return run.AdState(AdKind::Rewarded) == "held"; });
        run.Do("press DovovOzuzuMainManager.AdPanel");
        EXPECT_EQ(run.Q("DovovOzuzuMainManager.adPanel"), "active");
        EXPECT_EQ(run.BannerState(kBanner1), "shown");
        run.Do("press DovovOzuzuMainManager.WatchAd");
        EXPECT_EQ(run.AdState(AdKind::Rewarded), "shown");
        EXPECT_EQ(run.Q("AdsManager.RewardedNo"), "1");
        run.Do("ads earn\nframes 2\nads close\nframes 2");
        EXPECT_EQ(run.Q("DovovOzuzuMainManager.adPanel"), "inactive");
        EXPECT_EQ(run.BannerState(kBanner1), "hidden");
        EXPECT_EQ(run.Q("DovovOzuzuMainManager.CoinsRewardedMsg"), "inactive");
    };
    watchAd();
    EXPECT_EQ(run.Q("pref Coins"), "900");
    EXPECT_EQ(run.Q("CoinsManager.coinsText"), R"(["900","900"])");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.totalCoins"), "900");

    // A purchase changes the stored balance only; the next reward starts from it.
    run.Do(
        "press DovovOzuzuMainManager.StartGame\nframes 1\npress "
        "VehicleSelection.OnRightArrowButtonClicked\n"
        "press VehicleSelection.OnBuyVehicleButtonClicked\n"
        "press DovovOzuzuMainManager.BackButton VehicleSelectionPanel");
    // The purchase takes 500 from the store while totalCoins still says 900. A reward added to
    // that copy would give 1200; the 400 + 300 = 700 below shows that the stored balance is read
    // afresh.
    EXPECT_EQ(run.Q("pref Coins"), "400");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.totalCoins"), "900");
    watchAd();
    EXPECT_EQ(run.Q("pref Coins"), "700");
    EXPECT_EQ(run.Q("CoinsManager.coinsText"), R"(["700","700"])");

    // Called directly, with no ad: 700 + 300 = 1000. This path shows the message, which watchAd
    // expects to stay hidden.
    run.Do("call DovovOzuzuMainManager.GiveReward");
    EXPECT_EQ(run.Q("pref Coins"), "1000");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.CoinsRewardedMsg"), "active");
    run.Do("wait 3.1");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.CoinsRewardedMsg"), "inactive");
}

TEST_F(MainMenu, TheCoinRewardStaysWithinTheStoredRange) {
    MenuRun run(dir_);
    // The sum would be 2147483900, which is 253 beyond the largest 32-bit signed integer, so the
    // balance is held at 2147483647 instead of wrapping to a negative number.
    run.Do("pref Coins 2147483600\ncall DovovOzuzuMainManager.GetCoins");
    EXPECT_EQ(run.Q("pref Coins"), "2147483647");
}

// Each panel's switch: the panel shown before, the handler, what is shown and hidden then, and
// banner slot 1 afterwards (shown before every case).
struct Switch {
    const char* from;
    const char* call;
    const char* shows;  // nullptr: nothing changes
    const char* banner;
};

// Puts the menu in a known state: the listed panels off, the wanted one on and banner slot 1
// shown, so a hidden banner afterwards is the handler's doing. LoadingPanel is not in the list, so
// the caller must have reached the title first, or Back would do nothing.
void ShowOnly(MenuRun& run, const char* panel) {
    for (const char* p : {"MainPanel", "VehicleSelectionPanel", "ModeSelectionPanel",
                          "LevelSelectionPanel", "SettingsPanel", "ExitPanel", "AdPanel"})
        if (dovo::GameObject* go = run.Object(std::string("Canvas/") + p)) go->SetActive(false);
    if (dovo::GameObject* go = run.Object(std::string("Canvas/") + panel)) go->SetActive(true);
    AdsManager::Instance().ShowBanner_Admob(1);
    run.Frames(1);
}

void CheckSwitches(MenuRun& run, const std::vector<Switch>& cases) {
    for (const Switch& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.call);
        ShowOnly(run, c.from);
        run.Do(std::string("call DovovOzuzuMainManager.") + c.call);
        // A row without a target expects its starting panel to stay, so the check for a hidden
        // panel is skipped when the two names are the same.
        const std::string shown = c.shows ? c.shows : c.from;
        EXPECT_TRUE(run.Shown("Canvas/" + shown));
        if (shown != c.from) {
            EXPECT_FALSE(run.Shown(std::string("Canvas/") + c.from));
        }
        EXPECT_EQ(run.BannerState(kBanner1), c.banner);
    }
}

// The argument has to match to the letter: a lower-case first letter, a trailing space or an empty
// name leaves the panel and the banner as they were. The inner quotes keep that space in the
// command's argument.
TEST_F(MainMenu, BackButtonsPassTheExactNameOfThePanelTheyLeave) {
    MenuRun run(dir_);
    run.UntilTitle();
    CheckSwitches(
        run,
        {
            {"ModeSelectionPanel", "BackButton ModeSelectionPanel", "VehicleSelectionPanel",
             "hidden"},
            {"LevelSelectionPanel", "BackButton LevelSelectionPanel", "ModeSelectionPanel",
             "shown"},
            {"VehicleSelectionPanel", "BackButton VehicleSelectionPanel", "MainPanel", "shown"},
            {"SettingsPanel", "BackButton SettingsPanel", "MainPanel", "hidden"},
            {"SettingsPanel", "BackButton settingsPanel", nullptr, "shown"},
            {"ModeSelectionPanel", "BackButton \"ModeSelectionPanel \"", nullptr, "shown"},
            {"ModeSelectionPanel", "BackButton \"\"", nullptr, "shown"},
        });
}

TEST_F(MainMenu, TheTitlePanelsButtonsSwitchPanelsAndBanner) {
    MenuRun run(dir_);
    run.UntilTitle();
    CheckSwitches(run,
                  {
                      {"MainPanel", "StartGame", "VehicleSelectionPanel", "shown"},
                      {"VehicleSelectionPanel", "SelectVehicle", "ModeSelectionPanel", "shown"},
                      {"MainPanel", "Settings", "SettingsPanel", "shown"},
                      {"MainPanel", "ExitGame", "ExitPanel", "shown"},
                      {"ExitPanel", "No", "MainPanel", "hidden"},
                  });
    // The coin offer is checked outside the table because it leaves MainPanel on, and
    // CheckSwitches expects the panel it came from to be hidden.
    ShowOnly(run, "MainPanel");
    run.Do("call DovovOzuzuMainManager.AdPanel");
    EXPECT_TRUE(run.Shown("Canvas/AdPanel"));
    EXPECT_TRUE(run.Shown("Canvas/MainPanel"));  // the offer lies over the panel
    run.Do("call DovovOzuzuMainManager.SkipAd");
    EXPECT_FALSE(run.Shown("Canvas/AdPanel"));
    EXPECT_TRUE(run.Shown("Canvas/MainPanel"));
    EXPECT_EQ(run.BannerState(kBanner1), "hidden");
}

// The four selection and settings rows repeat the results of BackButton with the matching name,
// banner included; the title and the exit panel behave as ExitGame and No do.
TEST_F(MainMenu, BackActsAsTheBackButtonOfTheVisiblePanel) {
    MenuRun run(dir_);
    run.UntilTitle();
    CheckSwitches(run, {
                           {"MainPanel", "Back", "ExitPanel", "shown"},
                           {"ExitPanel", "Back", "MainPanel", "hidden"},
                           {"ModeSelectionPanel", "Back", "VehicleSelectionPanel", "hidden"},
                           {"LevelSelectionPanel", "Back", "ModeSelectionPanel", "shown"},
                           {"VehicleSelectionPanel", "Back", "MainPanel", "shown"},
                           {"SettingsPanel", "Back", "MainPanel", "hidden"},
                       });
    // The coin offer lies over the title: Back closes the offer alone.
    ShowOnly(run, "MainPanel");
    run.Do("call DovovOzuzuMainManager.AdPanel\ncall DovovOzuzuMainManager.Back");
    EXPECT_FALSE(run.Shown("Canvas/AdPanel"));
    EXPECT_TRUE(run.Shown("Canvas/MainPanel"));
    // Nothing goes back behind the loading cover.
    run.Object("Canvas/LoadingPanel")->SetActive(true);
    // The title is still on underneath, so without a check for the cover this would open the exit
    // panel.
    run.Do("call DovovOzuzuMainManager.Back");
    EXPECT_TRUE(run.Shown("Canvas/MainPanel"));
    EXPECT_FALSE(run.Shown("Canvas/ExitPanel"));
}

TEST_F(MainMenu, TheDevicesBackKeyActsAsBackOnceAPressAndNotForAKeyHeldFromBefore) {
    MenuRun run(dir_);
    dovo::Input& input = dovo::Input::Of(run.world());
    // Pressed before the first frame, so the menu finds the key down without having seen it go
    // down.
    input.SetKey(dovo::Key::Escape, true);  // held since the scene before
    run.UntilTitle();
    EXPECT_FALSE(run.Shown("Canvas/ExitPanel"));
    input.SetKey(dovo::Key::Escape, false);
    run.Frames(1);
    input.SetKey(dovo::Key::Escape, true);
    run.Frames(1);
    EXPECT_TRUE(run.Shown("Canvas/ExitPanel"));
    // If the held key counted in each frame, three more steps back would run title, exit, title
    // and end with ExitPanel closed; two would lead back to it unnoticed.
    run.Frames(3);  // still held: one press, one step back
    EXPECT_TRUE(run.Shown("Canvas/ExitPanel"));
    input.SetKey(dovo::Key::Escape, false);
    run.Frames(1);
    input.SetKey(dovo::Key::Escape, true);
    run.Frames(1);
    input.SetKey(dovo::Key::Escape, false);
    EXPECT_TRUE(run.Shown("Canvas/MainPanel"));
    EXPECT_FALSE(run.Shown("Canvas/ExitPanel"));
}

TEST_F(MainMenu, RateUsOpensTheStorePageOfTheAppsOwnIdentifier) {
    MenuRun run(dir_);
    run.UntilTitle();
    run.Do("press DovovOzuzuMainManager.RateUs");
    const dovo::AppServices& app = dovo::AppServices::Of(run.world());
    ASSERT_EQ(app.openedUrls().size(), 1u);
    EXPECT_EQ(app.openedUrls()[0], "market://details?id=com.dovovozuzu.menutest");
}

TEST_F(MainMenu, YesEndsTheRunInAnOrderlyWaySoTheStoreIsFlushed) {
    int status = 0;
    // The write after Yes is not flushed yet: had the run gone on, the crash would lose it.
    const std::string args =
        std::string("--assets ") + DOVO_FIXTURES + "/menu --data-dir " + dir_.string();
    (void)RunExe(args,
                 "wait 5.2\npress DovovOzuzuMainManager.ExitGame\npress DovovOzuzuMainManager.Yes\n"
                 "pref Coins 777\nframes 1\ncrash\n",
                 status);
    // A crash would normally end the process by a signal, for which WEXITSTATUS has no meaning, so
    // this is settled first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(RunExe(args, "print pref Coins\n", status), "pref Coins = 777\n");
}

}  // namespace
