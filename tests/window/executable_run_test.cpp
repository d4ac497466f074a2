// The player executable in a window, as a player or a launcher starts it: --frames ends the
// run, a machine without a sound device plays silent with one line about it, and a stop signal
// ends the run in order with the store flushed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <string>

#include "support/live_game.h"
#include "support/run_command.h"
#include "support/run_exe.h"
#include "support/temp_dir.h"

namespace {

// GL drivers keep memory past exit that the leak checker would report.
constexpr const char* kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

class ExecutableRun : public testing::Test {
protected:
    /// The game in a window with `env` (what env(1) takes); what it printed and its status.
    /// Bounded, so a run that does not end fails here instead of holding the suite.
    dovo::test::CommandResult Run(const std::string& env, const std::string& args) const {
        return dovo::test::RunCommand("env " + env + " " + kNoLeakCheck + " timeout 120 '" +
                                      DOVO_EXE + "' --data-dir '" + data() +
                                      "' --catalogue-host http://127.0.0.1:9 " + args + " 2>&1");
    }
    std::string data() const { return (dir_ / "data").string(); }
    dovo::test::TempDir dir_{"exe-run"};
};

TEST_F(ExecutableRun, FramesEndsAWindowRun) {
    const auto run = Run("SDL_AUDIODRIVER=dummy", "--quiet --frames 20");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "");
}

// alsa-lib prints every step of a failed probe on its own; the game keeps that off the
// terminal and says once that it plays silent. A device that does not exist fails on any
// machine; the machine's own default may or may not have a device.
TEST_F(ExecutableRun, WithoutASoundDeviceTheGamePlaysSilentAndSaysSoOnce) {
    const struct {
        const char* what;
        const char* env;
        bool fails;
    } cases[] = {{"no such device", "SDL_AUDIODRIVER=alsa AUDIODEV=nosuchdevice", true},
                 {"the machine's default", "-u SDL_AUDIODRIVER -u AUDIODEV", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = Run(c.env, "--frames 10");
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
        int silentLines = 0;
        for (std::size_t at = 0; (at = run.output.find("AUDIO:", at)) != std::string::npos; ++at)
            ++silentLines;
        EXPECT_TRUE(c.fails ? silentLines == 1 : silentLines <= 1) << run.output;
        if (silentLines == 1) {
            EXPECT_NE(run.output.find("the game plays silent"), std::string::npos) << run.output;
        }
    }
}

// A stop signal ends the window run as closing the window would: the values the menu wrote
// at its start (never flushed by the game itself) are in the store afterwards.
TEST_F(ExecutableRun, AStopSignalEndsAWindowRunInOrderAndKeepsItsWrites) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        dovo::test::TempDir data("exe-signal");
        dovo::test::LiveGame game(
            {"--data-dir", data.path().string(), "--catalogue-host", "http://127.0.0.1:9"},
            {kNoLeakCheck, "SDL_AUDIODRIVER=dummy"});
        // The failed catalogue download is told once the menu has run its first frames.
        std::string line;
        while (!(line = game.Line()).empty() && line.find("net:") == std::string::npos) {
        }
        ASSERT_NE(line, "") << "the game ended before its menu ran";
        game.Signal(sig);
        const int status = game.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
        int s = 0;
        EXPECT_EQ(RunExe("--data-dir " + data.path().string(), "print pref IsAdRemoved\n", s),
                  "pref IsAdRemoved = \"No\"\n");
    }
}

}  // namespace
