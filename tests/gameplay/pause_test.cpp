// Pause, resume, retry and home: the game stops at the press, the interstitial comes first and
// the pause panel a second after it has gone.
#include <gtest/gtest.h>

#include <string>

#include "engine/adsdk/ad_types.h"
#include "engine/audio/audio.h"
#include "gameplay_run.h"

namespace {

using dovo::adsdk::AdKind;
// Ad unit these tests follow: it reads "shown" once the pause panel is up and "hidden" again after
// the resume.
constexpr const char* kBanner1 = "banner/bottom";

class Pause : public GameplayTest {
protected:
    // Level 1 driving, with an interstitial loaded and ready.
    void Drive(GameplayRun& run) {
        run.StartLevel(1);
        // Gives the ad at most 300 frames to load, stopping at the first "held"; the assert after
        // the loop tells a loaded ad from a timeout.
        for (int i = 0; i < 300 && run.AdState(AdKind::Interstitial) != "held"; ++i) run.Frames(1);
        ASSERT_EQ(run.AdState(AdKind::Interstitial), "held");
        run.Do("call DovovOzuzuGameManager.OK");
    }
    // Pause through the interstitial until the panel is up.
    void PauseWithAd(GameplayRun& run) {
        // The ad is up by 1.05 s after the press, as the first test checks, so closing at 1.1 s
        // finds it on screen. The panel follows about a second after the close, which the limit of
        // 2 covers.
        run.Do("press DovovOzuzuGameManager.LevelPause\nwait 1.1\nads close");
        run.Do("wait-until 2 DovovOzuzuGameManager.levelPausePanel == active");
    }
};

TEST_F(Pause, TimeStopsAtThePressThenTheInterstitialThenThePanel) {
    GameplayRun run(dir_);
    Drive(run);
    run.Do("wait 2");
    // Read before the press, so the equality checks below would catch even one frame of countdown
    // after it.
    const float atPress = run.handler().levelTime;
    run.Do("press DovovOzuzuGameManager.LevelPause");
    EXPECT_EQ(run.Q("AdsManager.AdMayAppearPanel"), "active") << "the ad notice shows at once";
    EXPECT_EQ(run.Q("timescale"), "0") << "the game stands still from the press";
    // Time scale is already 0 here, so the delay before the ad has to run on real time.
    run.Do("wait 1.05");
    EXPECT_EQ(run.AdState(AdKind::Interstitial), "shown");
    // Longer than the panel's one second delay, which shows that the delay counts from the ad's
    // close and not from its appearance.
    run.Do("wait 2");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelPausePanel"), "inactive") << "the ad is still up";

    run.Do("ads close");
    run.Frames(60);  // the close is seen in the next frame; then one second of real time
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelPausePanel"), "inactive");
    run.Frames(1);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelPausePanel"), "active");
    EXPECT_EQ(run.Q("timescale"), "0");
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    EXPECT_EQ(run.handler().levelTime, atPress) << "the countdown stood from the press";

    const std::string shown = run.Q("TrashVehicleLevelHandler[0].timerText");
    run.Do("wait 3");
    EXPECT_EQ(run.handler().levelTime, atPress);
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].timerText"), shown);

    // Audio is paused by hand first, so the "false" read after the resume proves that ResumeGame
    // clears the flag.
    dovo::AudioSettings::Of(run.world()).SetPaused(true);
    run.Do("press DovovOzuzuGameManager.ResumeGame");
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelPausePanel"), "inactive");
    EXPECT_EQ(run.BannerState(kBanner1), "hidden");
    EXPECT_EQ(run.Q("audio-paused"), "false");
    run.Frames(1);
    EXPECT_LT(run.handler().levelTime, atPress) << "the countdown goes on from where it stood";
    // One frame is 1/60 s, about 0.017, so a bound of 0.02 admits a single frame of countdown but
    // not two (0.033).
    EXPECT_GT(run.handler().levelTime, atPress - 0.02f);
}

TEST_F(Pause, RetryStartsTheSameLevelAfresh) {
    GameplayRun run(dir_);
    Drive(run);
    // Runs the countdown below its starting 90, so reading 90 after the retry shows a real reset.
    run.Do("wait 5");
    PauseWithAd(run);
    ASSERT_EQ(run.Q("timescale"), "0");
    dovo::AudioSettings::Of(run.world()).SetPaused(true);
    run.Do("press DovovOzuzuGameManager.RetryLevel\nframes 1");
    EXPECT_EQ(run.Q("scene"), "DovovOzuzuGameplay");
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("audio-paused"), "false");
    // Exactly one manager after the reload: the old scene's went with it and the new scene brought
    // its own.
    EXPECT_EQ(run.Q("present DovovOzuzuGameManager"), "1");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].levelTime"), "90");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].isStartTimer"), "false");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelDescriptionPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelPausePanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.StringLength"), "1");
    EXPECT_EQ(run.Q("pref SelectedLevel"), "1");
}

TEST_F(Pause, HomeLoadsTheMainMenuAndLeavesTheTimeScaleAlone) {
    GameplayRun run(dir_);
    Drive(run);
    PauseWithAd(run);
    run.Do("press DovovOzuzuGameManager.Home\nframes 1");
    EXPECT_EQ(run.Q("scene"), "DovovOzuzuMainMenu");
    // The 0 is left over from the pause; Home does not restore it.
    EXPECT_EQ(run.Q("timescale"), "0") << "the main menu sets it when it starts";
    EXPECT_EQ(run.Q("present DovovOzuzuGameManager"), "0");
}

}  // namespace
