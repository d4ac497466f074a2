// The way to the next point in the real city (level 2, its first point straight ahead): one
// headless frame with the truck standing on its way (arg 0: the way is only shortened from the
// vehicle's end, the edge arrow casts its one ray), and one in which the way must be found
// again (arg 1: the truck is put on another street before each frame, so the street graph is
// probed for closures, two rays a street, and searched). The difference is what finding the way
// costs; it happens when the truck leaves the way or a point is used, not every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/vehicle/vehicle_automation.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/next_point_route.h"
#include "gameplay/trash_vehicle_level_handler.h"
#include "headless_game.h"
#include "support/temp_dir.h"

namespace {

void BM_NextPointRouteFrame(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    const dovo::test::TempDir dir("route-bench");
    dovo::App app(dovo::bench::HeadlessOptions(dir.path()));
    if (!dovo::bench::StartOrSkip(app, state)) return;
    app.store()->SetInt("CurrentMode", 1);
    app.store()->SetInt("SelectedLevel", 2);  // no start cutscene
    if (const std::string error = app.scenes().LoadNow("DovovOzuzuGameplay"); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    constexpr double kFrame = 1.0 / 60;
    dovo::World& world = app.world();
    app.Frame(kFrame);
    game::DovovOzuzuGameManager::Instance->OK();
    for (int i = 0; i < 30; ++i) app.Frame(kFrame);
    const auto* route = world.FindObjectOfType<game::NextPointRoute>();
    if (!route || !route->shown()) {
        state.SkipWithError("no way shown");
        return;
    }
    // Two lanes heading north, two streets apart: each is off the other's way.
    const dovo::Vec3 lanes[2] = {{-57, 0, -150}, {63, 0, -150}};
    game::TrashVehicleLevelHandler& level = *game::TrashVehicleLevelHandler::Instance;
    int frames = 0;
    const int before = route->recomputes();
    for (auto _ : state) {
        if (level.levelTime < 10) level.levelTime = 90;  // the level never times out
        if (again) {
            std::string error;
            dovo::vehicle_automation::Place(world, lanes[frames % 2], 0, error);
        }
        app.Frame(kFrame);
        ++frames;
    }
    state.counters["recomputes_per_frame"] =
        frames > 0 ? static_cast<double>(route->recomputes() - before) / frames : 0;
}
BENCHMARK(BM_NextPointRouteFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
