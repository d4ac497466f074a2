#pragma once
// The outer loop of the program: events, one step of the game, presenting. The inner frame
// order (clocks, fixed steps, updates, ...) is World::Step's (core/world.h); this loop adds
//   1. backend events (quit, window state, input);
//   2. the app's step for the frame's real delta (World::Step and scene work);
//   3. the app's quit request, then presenting (rendering and sound after Step, as step 9).
// When the loop ends for any reason but a crash, the app's onQuit runs once.
#include <functional>

namespace dovo {

class Backend;

struct FrameApp {
    /// One frame of the game for `realDelta` real seconds; required.
    std::function<void(double realDelta)> step;
    /// Asked after every step; true ends the loop (the game asked to quit). Optional.
    std::function<bool()> quitRequested;
    /// The orderly end (flush the progress store here). Optional.
    std::function<void()> onQuit;
};

/// Runs frames until the backend or the app ends the run; returns the backend's exit code.
int RunFrameLoop(Backend& backend, const FrameApp& app);

}  // namespace dovo
