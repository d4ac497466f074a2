#pragma once
// What the headless benchmarks of the real game start from: a quiet headless game on a data
// directory of its own, started before the timed loop, or the benchmark skipped with the reason.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/app/app.h"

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

}  // namespace dovo::bench
