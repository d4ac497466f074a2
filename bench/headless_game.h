#pragma once
// What the headless benchmarks of the real game start from: a quiet headless game on a data
// directory of its own, started before the timed loop, or the benchmark skipped with the reason.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/app/app.h"
#include "engine/vehicle/vehicle_automation.h"
#include "engine/vehicle/vehicle_controller.h"

namespace dovo::bench {

inline AppOptions HeadlessOptions(const std::filesystem::path& dataDir) {
    AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.dataDir = dataDir.string();
    return options;
}

/// Starts `app`; false, with the benchmark skipped and why, when it does not start.
inline bool StartOrSkip(App& app, benchmark::State& state) {
    std::string error;
    if (app.Start(error) == 0) return true;
    state.SkipWithError(error.c_str());
    return false;
}

/// The timed loop of a driving benchmark: `frame()` once an iteration, the player's vehicle
/// driving whatever the controls hold. The city's walls, trees and lamps are solid, so a circle
/// meets one within seconds, and a truck pushing a tree is not a driving frame: every six
/// seconds of game time (untimed) the vehicle goes back to where it stood at the start, standing,
/// and drives again. Sets the counter lap_end_kmh: the mean speed at the end of a lap, which
/// shows that the vehicle still drives.
template <class Frame>
void DriveLaps(benchmark::State& state, World& world, Frame frame) {
    constexpr int kLap = 360;
    const VehicleController& vehicle = *VehicleController::Player(world);
    const Vec3 start = vehicle.transform().position();
    const float heading = vehicle.transform().heading();
    int frames = 0, laps = 0;
    double speeds = 0;
    for (auto _ : state) {
        frame();
        if (++frames < kLap) continue;
        state.PauseTiming();
        speeds += vehicle.speedKmh();
        ++laps;
        frames = 0;
        std::string error;
        vehicle_automation::Place(world, start, heading, error);
        state.ResumeTiming();
    }
    state.counters["lap_end_kmh"] = laps > 0 ? speeds / laps : vehicle.speedKmh();
}

}  // namespace dovo::bench
