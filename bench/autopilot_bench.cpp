// Scripted play of the real gameplay scene: the autopilot plays all fifteen levels in a row with
// the truck, headless at 60 frames a second of the virtual clock, through the scripted-play
// runner as QA drives it. The figure that matters is game seconds played per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/app/app.h"
#include "engine/automation/runner.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "headless_game.h"
#include "support/temp_dir.h"

namespace {

// Each iteration starts a fresh game, runs a setup script that picks the mode, level and vehicle
// and loads the scene, then runs a play script under the timer. Game time and wall time are summed
// around the play script alone, and their ratio becomes the reported speed.
constexpr int kLevels = 15;

void BM_AutopilotAllLevels(benchmark::State& state) {
    const dovo::test::TempDir temp("autopilot-bench");
    const auto dir = temp / "data";
    double gameSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Progress kept here by an earlier iteration could satisfy the wait below at once.
        std::filesystem::remove_all(dir);
        const dovo::AppOptions options = dovo::bench::HeadlessOptions(dir);
        std::ostringstream out, err;
        {
            // The inner block destroys the runner and the app before their data directory is
            // removed.
            dovo::App app(options);
            if (!dovo::bench::StartOrSkip(app, state)) break;
            dovo::ScriptRunner runner(app, out, err);
            std::istringstream setup(
                "pref CurrentMode 1\npref SelectedLevel 1\npref SelectedVehicle 0\n"
                "load DovovOzuzuGameplay\n");
            if (runner.Run(setup, "setup") != 0) {
                state.SkipWithError(err.str().c_str());
                break;
            }
            const double gameStart = app.world().time().time;
            // Only the last level's flag ends the wait: with kLevels at 15, that is
            // Level15IsCompleted.
            std::istringstream play("autopilot on\nwait-until 20000 pref Level" +
                                    std::to_string(kLevels) + "IsCompleted == 1\nautopilot off\n");
            state.ResumeTiming();
            const auto wallStart = std::chrono::steady_clock::now();
            const int status = runner.Run(play, "play");
            wallSeconds +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
            state.PauseTiming();
            gameSeconds += app.world().time().time - gameStart;
            // The flag is read from the store as well as the script's status; a missing key reads
            // as 0, so it counts as unfinished.
            if (status != 0 ||
                app.store()->GetInt("Level" + std::to_string(kLevels) + "IsCompleted", 0) != 1) {
                state.SkipWithError(
                    ("the autopilot did not finish every level: " + err.str()).c_str());
                break;
            }
        }
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    // For example, 3000 game seconds in 20 wall seconds give 150; wallSeconds is still 0 if the
    // run stopped before play.
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
// The fixed count stops the library from repeating the long run to fill its minimum time.
BENCHMARK(BM_AutopilotAllLevels)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
