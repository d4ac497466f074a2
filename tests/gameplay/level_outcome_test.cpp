// The end of a level: the garbage-collection panel, the complete panel with its coins, unlock,
// completion mark and flush, double coins, Next, and the fail panel at time-out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/adsdk/ad_types.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "gameplay_run.h"

namespace {

using dovo::adsdk::AdKind;
constexpr const char* kBanner1 = "banner/bottom";

// True when at least one Play event for the clip is in the world's audio log; events of other
// kinds don't count. Tests clear the log before the stretch they check, so earlier sounds can't
// answer for it.
bool Played(GameplayRun& run, const std::string& clip) {
    for (const auto& e : dovo::AudioLog::Of(run.world()).events())
        if (e.kind == dovo::AudioEventKind::Play && e.clip == clip) return true;
    return false;
}

// Compares whole lines, so a captured line with any text before or after `text` is not a match.
bool Logged(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

class LevelOutcome : public GameplayTest {
protected:
    // Level `level` driving, every full-screen ad loaded.
    void Drive(GameplayRun& run, int level) {
        run.StartLevel(level);
        // Gives up quietly after 300 frames: an ad that never loads shows up later as a failed
        // expectation on its state, not as a hang here.
        for (int i = 0; i < 300 && (run.AdState(AdKind::Interstitial) != "held" ||
                                    run.AdState(AdKind::Rewarded) != "held");
             ++i)
            run.Frames(1);
        // The countdown runs from OK, so the frames spent waiting for ads take nothing off the
        // level's time.
        run.Do("call DovovOzuzuGameManager.OK");
    }
    // From the garbage-collection routine to the complete panel.
    void Win(GameplayRun& run) {
        // The panel opens 2 s of real time after the call, and 2.05 s leaves three spare frames at
        // 60 a second. The interstitial is closed before Done is pressed.
        run.Do("call DovovOzuzuGameManager.GarbageCollectionStatus\nwait 2.05\nads close");
        run.Do("press DovovOzuzuGameManager.Done\nwait 2.05");
    }
};

TEST_F(LevelOutcome, AWonLevelPaysUnlocksMarksAndFlushes) {
    GameplayRun run(dir_);
    run.Do("pref Coins 1000");
    Drive(run, 1);
    dovo::AudioLog::Of(run.world()).Clear();
    // Takes the captured lines and drops them, so that the completion line looked for below can't
    // come from the start of the level.
    dovo::Log::Get().TakeCaptured();

    run.Do("call DovovOzuzuGameManager.GarbageCollectionStatus");
    // Game time stands still from the call on, so the 2 s before the panel must be counted in real
    // time.
    EXPECT_EQ(run.Q("timescale"), "0");
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    EXPECT_EQ(run.Q("AdsManager.AdMayAppearPanel"), "active") << "the interstitial is on its way";
    // 119 frames and then one more pin the panel to exactly the 120th frame, 120 / 60 = 2 s.
    run.Frames(119);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionPanel"), "inactive");
    run.Frames(1);  // 2 s of real time
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.engineSound"), "inactive");
    // Q gives a text element's value inside quotes, hence the escaped ones here; numbers and
    // states come bare.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionText"), "\"2 bins collected!\"");
    EXPECT_TRUE(Played(run, "levelComplete"));
    EXPECT_EQ(run.AdState(AdKind::Interstitial), "shown");
    run.Do("ads close");

    run.Do("press DovovOzuzuGameManager.Done");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionPanel"), "inactive");
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    run.Frames(119);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelCompletePanel"), "inactive");
    // One frame before the panel the balance is still the old one: the level is paid when the
    // panel opens, not when Done is pressed.
    EXPECT_EQ(run.Q("pref Coins"), "1000");
    run.Frames(1);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelCompletePanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.coinsText"), "\"300\"");
    // 1000 held before plus the level's 300.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.totalCoinsText"), "\"1300\"");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelCoins"), "300");
    // Counts from zero, so 1 stands for level 2, the same index its handler has below.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.NextLevelIndex"), "1");
    EXPECT_EQ(run.Q("pref Coins"), "1300");
    // Despite the key's name, 1 marks an open level; a level that has not been opened has no key
    // at all, as level 3 shows.
    EXPECT_EQ(run.Q("pref Level2IsLock"), "1");
    EXPECT_EQ(run.Q("pref Level1IsCompleted"), "1");
    EXPECT_EQ(run.Q("pref Level3IsLock"), "absent");
    EXPECT_EQ(run.store().PendingCount(), 0u) << "coins and unlock are durable together";
    EXPECT_TRUE(Logged(dovo::Log::Get().TakeCaptured(), "Level1IsCompleted"));
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.nextButton"), "active");
    EXPECT_EQ(run.Q("timescale"), "0");

    // Double coins through a rewarded ad, once.
    run.Do("press DovovOzuzuGameManager.ShowAdForCoins");
    EXPECT_EQ(run.AdState(AdKind::Rewarded), "shown");
    EXPECT_EQ(run.Q("AdsManager.RewardedNo"), "1");
    // The reward is paid on earning it, while the ad is still open; closing comes only after the
    // checks.
    run.Do("ads earn\nframes 1");
    // The whole balance doubles, not just the level's pay: 1300 * 2 = 2600, while the level's own
    // figure stays at 300.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.totalCoinsText"), "\"2600\"");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.coinsText"), "\"300\"");
    EXPECT_EQ(run.Q("pref Coins"), "2600");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.doubleCoinsButton"), "inactive");
    EXPECT_EQ(run.store().PendingCount(), 0u) << "a paid reward is durable at once";
    run.Do("ads close");

    run.Do("press DovovOzuzuGameManager.NextLevel\nframes 2");  // the load, then the starts
    EXPECT_EQ(run.Q("pref SelectedLevel"), "2");
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.selectedLevel"), "2");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[1].startCutscene"), "active");
}

TEST_F(LevelOutcome, TheLastLevelHidesNext) {
    GameplayRun run(dir_);
    // Opens level 3 directly, with the same value that winning the level before it would store.
    run.Do("pref Level3IsLock 1");
    Drive(run, 3);
    Win(run);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelCompletePanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.coinsText"), "\"900\"");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.nextButton"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.doubleCoinsButton"), "active");
    EXPECT_EQ(run.Q("pref Level3IsCompleted"), "1");
    EXPECT_EQ(run.Q("pref Level4IsLock"), "absent");
}

TEST_F(LevelOutcome, ATimedOutLevelShowsTheFailPanelTwoSecondsLaterAndWritesNothing) {
    GameplayRun run(dir_);
    run.StartLevel(3);  // 30 s
    // Taken after StartLevel, so keys written while setting up the level don't count as written by
    // losing it.
    const auto keysBefore = run.store().Keys();
    dovo::AudioLog::Of(run.world()).Clear();
    run.Do("call DovovOzuzuGameManager.OK");
    std::string lastShown;
    int frames = 0, firstBelowZero = 0;
    // The cap of 2400 frames, 40 s for a 30 s level, ends the loop if the timer never stops.
    while (run.handler().isStartTimer && frames < 40 * 60) {
        // Read before each frame, so after the loop it holds the text from just before the frame
        // that stopped the timer.
        lastShown = run.Q("TrashVehicleLevelHandler[2].timerText");
        run.Frames(1);
        ++frames;
        if (!firstBelowZero && run.handler().levelTime < 0) firstBelowZero = frames;
    }
    // 30 s of float countdown: below 0 in the 1800th frame or, by rounding, the next one; the
    // failure starts in the frame after that.
    EXPECT_GE(firstBelowZero, 1800);
    EXPECT_LE(firstBelowZero, 1801);
    EXPECT_EQ(frames, firstBelowZero + 1);
    // The time left was already below zero when this was read, yet the text stays at zero and
    // shows no negative time.
    EXPECT_EQ(lastShown, "\"00:00\"");
    // Unlike a win, a time-out leaves game time running until the fail panel opens.
    EXPECT_EQ(run.Q("timescale"), "1");
    run.Frames(119);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelFailPanel"), "inactive");
    EXPECT_FALSE(Played(run, "levelFail"));
    run.Frames(1);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelFailPanel"), "active");
    EXPECT_EQ(run.Q("timescale"), "0.001");
    EXPECT_TRUE(Played(run, "levelFail"));
    EXPECT_EQ(run.Q("AdsManager.AdMayAppearPanel"), "active");
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    run.Do("wait 3");
    EXPECT_EQ(run.store().Keys(), keysBefore) << "a lost level writes nothing";
    EXPECT_EQ(run.Q("pref Coins"), "absent");
}

// A real kill right after a completion keeps the level's coins and unlock, and the double-coins
// reward paid after them.
TEST_F(LevelOutcome, ACompletionSurvivesAKill) {
    const std::string script = (dir_ / "win.script").string();
    const std::string data = (dir_ / "data").string();
    std::filesystem::create_directories(dir_);
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the child process reads it.
    std::ofstream(script) << "pref CurrentMode 1\npref SelectedLevel 1\npref Coins 50\n"
                             "load DovovOzuzuGameplay\nwait 1.5\n"
                             "call DovovOzuzuGameManager.OK\n"
                             "call DovovOzuzuGameManager.GarbageCollectionStatus\nwait 2.05\n"
                             "ads close\npress DovovOzuzuGameManager.Done\nwait 2.05\n"
                             "print pref Coins\npress DovovOzuzuGameManager.ShowAdForCoins\n"
                             "ads earn\nframes 1\nprint pref Coins\ncrash\n";
    const auto run = [&](const std::string& args) {
        // With exec the program replaces the shell, so pclose reports the program's own death by
        // signal. A shell left in between could turn it into an ordinary exit code, and
        // WIFSIGNALED would be false.
        const std::string command = "exec " + std::string(DOVO_EXE) +
                                    " --headless --quiet --assets " + DOVO_FIXTURES +
                                    "/gameplay --data-dir " + data + " " + args;
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return std::make_pair(-1, out);
        // Output is read to its end before pclose, so the child can't block on a full pipe; lines
        // longer than the buffer are joined again in `out`.
        std::array<char, 256> buffer{};
        while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        return std::make_pair(pclose(pipe), out);
    };
    const auto [killed, played] = run("--script " + script);
    // SIGKILL can't be caught, so nothing is written on the way out: what the second run finds was
    // stored before the kill.
    EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << played;
    // 50 + 300 = 350, then doubled to 700. The whole output is compared, so any stray line fails
    // the test too.
    EXPECT_EQ(played, "pref Coins = 350\npref Coins = 700\n");

    const std::string check = (dir_ / "check.script").string();
    std::ofstream(check)
        << "print pref Coins\nprint pref Level2IsLock\nprint pref Level1IsCompleted\n";
    // A new process on the same data directory, so the values can come only from disk.
    const auto [status, after] = run("--script " + check);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(after, "pref Coins = 700\npref Level2IsLock = 1\npref Level1IsCompleted = 1\n");
}

}  // namespace
