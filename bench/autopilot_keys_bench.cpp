// The keyboard autopilot through all fifteen levels of the real gameplay scene, one run per
// vehicle (the argument: its place in the roster), headless at 60 frames a second of the
// virtual clock, through the scripted-play runner as QA drives it (`autopilot keys`, then each
// level's `wait-until ... IsCompleted == 1`; the autopilot presses Next). The figures: each
// level's time left when it was won (L01..L15, seconds), the stuck episodes of the whole run,
// and game seconds played per wall second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/app/app.h"
#include "engine/automation/runner.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "gameplay/autopilot.h"
#include "headless_game.h"
#include "support/temp_dir.h"

namespace {

constexpr int kLevels = 15;

void BM_AutopilotKeysAllLevels(benchmark::State& state) {
    const int vehicle = static_cast<int>(state.range(0));
    const dovo::test::TempDir temp("autopilot-keys-bench");
    const auto dir = temp / "data";
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        std::ostringstream out, err;
        {
            dovo::App app(dovo::bench::HeadlessOptions(dir));
            if (!dovo::bench::StartOrSkip(app, state)) break;
            dovo::ScriptRunner runner(app, out, err);
            std::istringstream setup(
                "pref CurrentMode 1\npref SelectedLevel 1\npref SelectedVehicle " +
                std::to_string(vehicle) + "\nload DovovOzuzuGameplay\n");
            if (runner.Run(setup, "setup") != 0) {
                state.SkipWithError(err.str().c_str());
                break;
            }
            const double gameStart = app.world().time().time;
            std::istringstream keys("autopilot keys\n");
            runner.Run(keys, "keys");
            for (int level = 1; level <= kLevels; ++level) {
                const std::string n = std::to_string(level);
                std::istringstream play("wait-until 900 pref Level" + n + "IsCompleted == 1\n");
                state.ResumeTiming();
                const auto wallStart = std::chrono::steady_clock::now();
                const int status = runner.Run(play, "level " + n);
                wallSeconds +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart)
                        .count();
                state.PauseTiming();
                if (status != 0) {
                    state.SkipWithError(("level " + n + " was not won: " + err.str()).c_str());
                    return;
                }
                const std::string left =
                    runner
                        .Evaluate(dovo::SplitScriptLine("TrashVehicleLevelHandler[" +
                                                        std::to_string(level - 1) + "].levelTime"))
                        .value;
                char name[8];
                std::snprintf(name, sizeof name, "L%02d", level);
                state.counters[name] = std::stod(left);
            }
            gameSeconds += app.world().time().time - gameStart;
            state.counters["stuck"] = game::Autopilot::Of(app.world()).stuckEpisodes();
        }
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_AutopilotKeysAllLevels)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
