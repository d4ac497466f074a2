// The mode panel and the level grid: Play by stored mode, the grid's locks, badges and default
// level from the store, picking a level, and the timed way into the gameplay scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "menu_run.h"

namespace {

using dovo::adsdk::AdKind;
using LevelGrid = MenuTest;

// One frame at 60 frames per second. The runs only notice a change at a frame boundary, so the
// timing checks allow 3 * kFrame, which is 0.05 s.
constexpr double kFrame = 1.0 / 60;
// Has to match the fixture's grid, Level1 to Level4: the loops below look up an object for each
// number up to this one, and a missing object fails the test.
constexpr int kLevels = 4;

std::string LevelPath(int level) {
    return "Canvas/LevelSelectionPanel/Content/Level" + std::to_string(level);
}

// Title, showroom, mode panel, then Play in the level mode; the grid sets itself up.
void OpenGrid(MenuRun& run) {
    // Preferences that should shape the grid have to be stored before this call, because the grid
    // has set itself up by the time it returns. PlayMode 1 picks the level mode, so no caller
    // needs to store a mode first.
    run.UntilTitle();
    run.Do(
        "press DovovOzuzuMainManager.StartGame\nframes 1\npress "
        "DovovOzuzuMainManager.SelectVehicle\n"
        "press DovovOzuzuModeSelection.PlayMode 1\npress "
        "DovovOzuzuModeSelection.OnPlayButtonClicked\n"
        "frames 1");
}

TEST_F(LevelGrid, ShowsLocksBadgesAndTheFirstLevelNotYetCompleted) {
    struct Case {
        const char* name;
        int completed;    // levels 1..completed completed, and completed + 1 unlocked
        int storedLevel;  // "SelectedLevel" before the grid starts (0: absent)
        const char* selected;
        const char* maxIndex;
    };
    // With 3 completed, levels 1 to 4 are unlocked and level 4 is the default, with index 3. With
    // all 4 completed there is no next level, so the stored choice of 2 stays selected and the
    // index is 4.
    const Case cases[] = {
        {"fresh install", 0, 0, "1", "0"},
        {"levels 1-3 completed", 3, 0, "4", "3"},
        {"all completed", kLevels, 2, "2", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one data directory, so without this the preferences of one case would
        // leak into the next.
        std::filesystem::remove_all(dir_);
        MenuRun run(dir_);
        // The key reads the other way round from its name: 1 means the level is open. The min
        // stops at the last level, since with 4 completed there is no level 5 to unlock.
        for (int level = 1; level <= std::min(c.completed + 1, kLevels); ++level)
            run.Do("pref Level" + std::to_string(level) + "IsLock 1");
        for (int level = 1; level <= c.completed; ++level)
            run.Do("pref Level" + std::to_string(level) + "IsCompleted 1");
        // For 0 the key is left unwritten, so the grid meets a missing choice rather than a stored
        // zero.
        if (c.storedLevel) run.Do("pref SelectedLevel " + std::to_string(c.storedLevel));
        OpenGrid(run);

        EXPECT_EQ(run.Q("pref SelectedLevel"), c.selected);
        EXPECT_EQ(run.Q("LevelsStatus.MaxLevelUnlockedIndex"), c.maxIndex);
        EXPECT_EQ(run.Q("pref Level1IsLock"), "1");
        for (int level = 1; level <= kLevels; ++level) {
            SCOPED_TRACE(level);
            const bool unlocked = level <= c.completed + 1;
            const auto* button = run.Object(LevelPath(level))->GetComponent<dovo::Button>();
            EXPECT_EQ(button->interactable(), unlocked);
            EXPECT_EQ(run.Shown(LevelPath(level), "Lock"), !unlocked);
            EXPECT_EQ(run.Shown(LevelPath(level), "Completed"), level <= c.completed);
            // With all 4 completed this asks for level 5, so no level may glow, even though level
            // 2 is the stored selection.
            EXPECT_EQ(run.Shown(LevelPath(level), "Glow"), level == c.completed + 1);
        }
    }
}

TEST_F(LevelGrid, LevelTwoThenPlayStartsLevelTwoAfterTheTimedLoad) {
    MenuRun run(dir_);
    // Level 1 is completed and 2 and 3 are open, so the grid starts on 2 and there is another open
    // level to move to.
    run.Do(
        "pref Level1IsLock 1\npref Level1IsCompleted 1\npref Level2IsLock 1\npref Level3IsLock 1");
    OpenGrid(run);
    EXPECT_EQ(run.Q("pref SelectedLevel"), "2");
    // Level 2 is already the default, so pressing 3 first makes the press on 2 a real change. The
    // loop below then shows that the glow moved and did not stay on 3 as well.
    run.Do("press LevelsStatus.OnLevelButtonClick 3\npress LevelsStatus.OnLevelButtonClick 2");
    EXPECT_EQ(run.Q("pref SelectedLevel"), "2");
    for (int level = 1; level <= kLevels; ++level)
        EXPECT_EQ(run.Shown(LevelPath(level), "Glow"), level == 2) << level;

    run.Do("press LevelsStatus.PlayLevel");
    const double pressed = run.realtime();
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.loadingPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.levelSelectionPanel"), "active");  // under the cover
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    const double ad = run.FramesUntil([&] { return run.AdState(AdKind::Interstitial) == "shown"; });
    EXPECT_NEAR(ad - pressed, 6, 3 * kFrame);  // 5 s, then the one-second notice
    // Keeping the ad up for 2 s tells two timings apart: the last 3 s must count from its closing.
    // Counted from its appearance, only about 1 s would be left here.
    run.Do("wait 2\nads close");
    const double closed = run.realtime();
    const double loaded = run.Until("scene", "DovovOzuzuGameplay");
    EXPECT_NEAR(loaded - closed, 3, 3 * kFrame);
    EXPECT_EQ(run.Q("pref SelectedLevel"), "2");
    EXPECT_EQ(run.Q("pref CurrentMode"), "1");
    EXPECT_EQ(run.BannerState(kBanner1), "hidden");
}

TEST_F(LevelGrid, UnlockAllOpensEveryLevelAndKeepsAnEarlierGlow) {
    MenuRun run(dir_);
    OpenGrid(run);
    // On a fresh store only level 1 is open, so levels 2 to 4 are the ones this call has to
    // change. The click comes first to give level 1 the glow that must outlast the unlocking.
    run.Do("press LevelsStatus.OnLevelButtonClick 1\ncall LevelsStatus.UnlockAllLevels");
    for (int level = 1; level <= kLevels; ++level) {
        EXPECT_EQ(run.Q("pref Level" + std::to_string(level) + "IsLock"), "1");
        EXPECT_FALSE(run.Shown(LevelPath(level), "Lock")) << level;
    }
    EXPECT_TRUE(run.Shown(LevelPath(1), "Glow"));
    // A level outside the grid (a broken binding) is refused without touching the selection.
    run.Do("call LevelsStatus.OnLevelButtonClick 9");
    EXPECT_EQ(run.Q("pref SelectedLevel"), "1");
}

TEST_F(LevelGrid, PlayInTheLevelModeOpensTheGridAndRunsItsAnimatorForFourSeconds) {
    MenuRun run(dir_);
    OpenGrid(run);
    // Read after the frame that OpenGrid runs following the Play press, so the measured time can
    // fall slightly short of 4 s; the tolerance covers that.
    const double opened = run.realtime();
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.modeSelectionPanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.levelSelectionPanel"), "active");
    EXPECT_EQ(run.BannerState(kBanner1), "hidden");
    const auto* animator =
        run.Object("Canvas/LevelSelectionPanel/Content")->GetComponent<dovo::Animator>();
    // Checked before waiting, because with a stopped animator FramesUntil would return at once and
    // measure 0 s.
    EXPECT_TRUE(animator->enabled());
    const double stopped = run.FramesUntil([animator] { return !animator->enabled(); });
    EXPECT_NEAR(stopped - opened, 4, 3 * kFrame);
}

TEST_F(LevelGrid, PlayWithoutAStoredModeDoesNothing) {
    // The empty string leaves the key absent, while 0 and 3 are stored values on either side of
    // the two modes, 1 and 2.
    for (const char* mode : {"", "0", "3"}) {
        SCOPED_TRACE(mode);
        std::filesystem::remove_all(dir_);
        MenuRun run(dir_);
        if (*mode) run.Do(std::string("pref CurrentMode ") + mode);
        run.UntilTitle();
        // PlayMode is left out on purpose, so Play has only the stored value to go by. The 12 s
        // outlast the 6 s before the ad and the 3 s after it, so a late reaction would show as
        // well.
        run.Do(
            "press DovovOzuzuMainManager.StartGame\nframes 1\npress "
            "DovovOzuzuMainManager.SelectVehicle\n"
            "press DovovOzuzuModeSelection.OnPlayButtonClicked\nwait 12");
        EXPECT_EQ(run.Q("DovovOzuzuMainManager.modeSelectionPanel"), "active");
        EXPECT_EQ(run.Q("DovovOzuzuMainManager.levelSelectionPanel"), "inactive");
        EXPECT_EQ(run.Q("DovovOzuzuMainManager.loadingPanel"), "inactive");
        EXPECT_EQ(run.Q("scene"), "DovovOzuzuMainMenu");
    }
}

TEST_F(LevelGrid, OpenWorldPlayLoadsTheGameplaySceneFiveSecondsTheAdAndThreeSecondsLater) {
    MenuRun run(dir_);
    run.Do("pref CurrentMode 2");  // kept from an earlier run
    run.UntilTitle();
    run.Do(
        "press DovovOzuzuMainManager.StartGame\nframes 1\npress "
        "DovovOzuzuMainManager.SelectVehicle\n"
        "press DovovOzuzuModeSelection.OnPlayButtonClicked");
    const double pressed = run.realtime();
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.loadingPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.modeSelectionPanel"), "active");
    // Real time: a stopped game clock does not hold the way in.
    run.world().time().timeScale = 0;
    const double ad = run.FramesUntil([&] { return run.AdState(AdKind::Interstitial) == "shown"; });
    // The five seconds of the test's name plus the one-second notice before the ad. FramesUntil
    // measures real time too, so its limit still works while the game clock stands still.
    EXPECT_NEAR(ad - pressed, 6, 3 * kFrame);
    EXPECT_EQ(run.Q("DovovOzuzuMainManager.loadingPanel"), "active");
    run.Do("ads close");
    const double closed = run.realtime();
    EXPECT_NEAR(run.Until("scene", "DovovOzuzuGameplay") - closed, 3, 3 * kFrame);
}

}  // namespace
