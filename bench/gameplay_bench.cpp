// One headless frame of the gameplay scene in the level mode with the truck driving: the whole
// frame (physics steps, trigger checks, the level countdown, UI, routines), as the runner plays
// it at 60 frames a second. Arg 0: the gameplay test fixture (three levels, five vehicles,
// every panel); arg 1: the real city scene of assets/ (about 1,650 objects).
#include <benchmark/benchmark.h>

#include "support/temp_dir.h"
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

using namespace game;

namespace {

void BM_GameplayFrameDriving(benchmark::State& state) {
    const dovo::test::TempDir dir("gameplay-bench");
    dovo::AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.dataDir = dir.path().string();
    if (state.range(0) == 0) options.assetsDir = std::string(DOVO_FIXTURES) + "/gameplay";
    {
        dovo::App app(options);
        std::string error;
        if (app.Start(error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        app.store()->SetInt("CurrentMode", 1);
        app.store()->SetInt("SelectedLevel", state.range(0) == 0 ? 1 : 2);  // no start cutscene
        if (error = app.scenes().LoadNow("DovovOzuzuGameplay"); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        constexpr double kFrame = 1.0 / 60;
        app.Frame(kFrame);
        DovovOzuzuGameManager::Instance->OK();
        dovo::World& world = app.world();
        dovo::vehicle_automation::Drive(world, 0.6f, 0.4f, 0);  // a wide circle
        for (int i = 0; i < 120; ++i) app.Frame(kFrame);        // settle on the wheels
        TrashVehicleLevelHandler& level = *TrashVehicleLevelHandler::Instance;
        const dovo::Vec3 start = dovo::VehicleController::Player(world)->transform().position();

        for (auto _ : state) {
            if (level.levelTime < 10) level.levelTime = 90;  // the level never times out
            app.Frame(kFrame);
        }
        const dovo::Vec3 end = dovo::VehicleController::Player(world)->transform().position();
        state.counters["moved_m"] = glm::length(end - start);
        state.counters["speed_kmh"] = dovo::VehicleController::Player(world)->speedKmh();
    }
}
BENCHMARK(BM_GameplayFrameDriving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
