#pragma once
// Stepping a world by hand on a fixed real frame, for fixtures that drive a world without the
// script runner: a number of frames, a span of real time, or until a condition holds.
#include "engine/core/world.h"

namespace dovo::test {

/// Runs `n` frames of `frame` real seconds.
inline void StepFrames(World& world, int n, double frame) {
    for (int i = 0; i < n; ++i) world.Step(frame);
}

/// Runs frames until `seconds` more of real time have passed.
inline void StepFor(World& world, double seconds, double frame) {
    const double until = world.time().realtimeSinceStartup + seconds;
    while (world.time().realtimeSinceStartup < until - 1e-7) world.Step(frame);
}

/// Runs frames until `done` holds; false if it still does not after `seconds` of real time.
template <class F>
bool StepUntil(World& world, F done, double seconds, double frame) {
    const double until = world.time().realtimeSinceStartup + seconds;
    while (!done()) {
        if (world.time().realtimeSinceStartup >= until) return false;
        world.Step(frame);
    }
    return true;
}

}  // namespace dovo::test
