// One headless frame of the gameplay scene in the level mode with the truck driving: the whole
// frame (physics steps, trigger checks, the level countdown, UI, routines), as the runner plays
// it at 60 frames a second. Arg 0: the gameplay test fixture (three levels, five vehicles,
// every panel); arg 1: the real city scene of assets/ (about 2,250 objects).
// BM_GameplayFrameGrownCity: the real city scene with N more buildings beyond its edge, so that
// the growth of the frame with the size of the world shows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/vehicle/vehicle_automation.h"
#include "engine/vehicle/vehicle_controller.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/trash_vehicle_level_handler.h"
#include "grown_city.h"
#include "headless_game.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// The truck drives a wide circle in a level of the gameplay scene; `buildings` more are added
// first. Arg 0 of BM_GameplayFrameDriving plays the test fixture instead of the real scene.
void DriveAFrame(benchmark::State& state, bool fixture, int buildings) {
    const dovo::test::TempDir dir("gameplay-bench");
    dovo::AppOptions options = dovo::bench::HeadlessOptions(dir.path());
    if (fixture) options.assetsDir = std::string(DOVO_FIXTURES) + "/gameplay";
    {
        dovo::App app(options);
        if (!dovo::bench::StartOrSkip(app, state)) return;
        std::string error;
        app.store()->SetInt("CurrentMode", 1);
        app.store()->SetInt("SelectedLevel", fixture ? 1 : 2);  // no start cutscene
        if (error = app.scenes().LoadNow("DovovOzuzuGameplay"); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        constexpr double kFrame = 1.0 / 60;
        dovo::World& world = app.world();
        dovo::bench::AddBuildings(world, buildings);
        app.Frame(kFrame);
        DovovOzuzuGameManager::Instance->OK();
        dovo::vehicle_automation::Drive(world, 0.6f, 0.4f, 0);  // a wide circle
        for (int i = 0; i < 120; ++i) app.Frame(kFrame);        // settle on the wheels
        TrashVehicleLevelHandler& level = *TrashVehicleLevelHandler::Instance;
        dovo::bench::DriveLaps(state, world, [&] {
            if (level.levelTime < 10) level.levelTime = 90;  // the level never times out
            app.Frame(kFrame);
        });
        state.counters["objects"] = static_cast<double>(world.objectCount());
    }
}

void BM_GameplayFrameDriving(benchmark::State& state) {
    DriveAFrame(state, state.range(0) == 0, 0);
}
BENCHMARK(BM_GameplayFrameDriving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GameplayFrameGrownCity(benchmark::State& state) {
    DriveAFrame(state, false, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GameplayFrameGrownCity)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
