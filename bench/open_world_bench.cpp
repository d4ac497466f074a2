// One headless frame of the gameplay scene in the open-world mode with the truck driving: the
// whole frame (physics steps and trigger checks, the radar with its markers, UI, routines), as
// the runner plays it at 60 frames a second. Arg 0: the vehicles' test fixture
// (tests/fixtures/vehicles): a group of six pickup points and one more, each with a radar
// marker, the minimap, every panel; the truck circles clear of the zones, so it never stops.
// Arg 1: the real city scene of assets/, the truck circling from where the scene puts it (and
// put back there every six seconds: see DriveLaps).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/vehicle/vehicle_automation.h"
#include "engine/vehicle/vehicle_controller.h"
#include "headless_game.h"
#include "hud/map_marker.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

void BM_OpenWorldFrameDriving(benchmark::State& state) {
    const dovo::test::TempDir dir("open-world-bench");
    dovo::AppOptions options = dovo::bench::HeadlessOptions(dir.path());
    const bool fixture = state.range(0) == 0;
    if (fixture) options.assetsDir = std::string(DOVO_FIXTURES) + "/vehicles";
    {
        dovo::App app(options);
        if (!dovo::bench::StartOrSkip(app, state)) return;
        std::string error;
        app.store()->SetInt("CurrentMode", 2);
        app.store()->SetInt("SelectedVehicle", 0);
        if (error = app.scenes().LoadNow("DovovOzuzuGameplay"); !error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        constexpr double kFrame = 1.0 / 60;
        dovo::World& world = app.world();
        app.Frame(kFrame);
        // A corner of the fixture's city with no zone in reach of the circle.
        if (fixture) dovo::vehicle_automation::Place(world, {-130, 0.5f, -130}, 0.0f, error);
        dovo::vehicle_automation::Drive(world, 0.6f, 0.4f, 0);
        for (int i = 0; i < 120; ++i) app.Frame(kFrame);  // settle on the wheels
        dovo::bench::DriveLaps(state, world, [&] { app.Frame(kFrame); });
        const dovo::VehicleController& truck = *dovo::VehicleController::Player(world);
        state.counters["frozen"] = truck.gameObject().GetComponent<dovo::Rigidbody>()->isKinematic;
        state.counters["markers"] =
            static_cast<double>(world.FindObjectsOfType<MapMarker>().size());
    }
}
BENCHMARK(BM_OpenWorldFrameDriving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
