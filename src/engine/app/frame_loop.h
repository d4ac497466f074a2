#pragma once
// The outer loop of the program, the same for the window and the headless run: events, one
// step of the game, presenting. The inner frame order (clocks, fixed steps, updates, ...) is
// World::Step's (core/world.h); this loop adds
//   1. backend events (quit, window state, input);
//   2. the app's step for the frame's real delta (World::Step and scene work), which says
//      what happened: go on, the game asked to quit, or a scene could not be loaded;
//   3. presenting (rendering and sound after Step, as step 9), unless the step ended the run.
// When the loop ends for any reason but a crash, the app's onQuit runs once.
#include <functional>
#include <string>

namespace dovo {

class Backend;

/// What one frame of the game came to.
struct FrameResult {
    enum class Kind {
        Continue,    // go on with the next frame
        Quit,        // the game asked to end in an orderly way
        LoadFailed,  // a scene could not be loaded; `error` names the file and the place
    };
    Kind kind = Kind::Continue;
    std::string error;

    static FrameResult Continue() { return {}; }
    static FrameResult Quit() { return {Kind::Quit, {}}; }
    static FrameResult LoadFailed(std::string why) { return {Kind::LoadFailed, std::move(why)}; }
};

struct FrameApp {
    /// One frame of the game for `realDelta` real seconds; required.
    std::function<FrameResult(double realDelta)> step;
    /// The orderly end (flush the progress store here). Optional.
    std::function<void()> onQuit;
};

/// Exit status of a run whose scene could not be loaded (as for data that cannot be loaded
/// at start).
inline constexpr int kExitDataError = 2;

/// The loop one frame at a time, for a platform that calls the frame (the browser, once per
/// animation frame) rather than looping itself. RunFrameLoop is Frame until it says false.
class FrameLoop {
public:
    /// `backend` must outlive the loop.
    FrameLoop(Backend& backend, FrameApp app);
    /// One frame: events, the step, presenting. A backend that is holding (backend.holding())
    /// runs no step. False once the run has ended, after the app's onQuit has run; from then on
    /// it does nothing.
    bool Frame();
    bool ended() const { return ended_; }
    /// Once ended: the backend's exit code, or kExitDataError after a failed load (error()).
    int exitCode() const { return exitCode_; }
    const std::string& error() const { return error_; }

private:
    void End(const FrameResult& last);

    Backend& backend_;
    FrameApp app_;
    bool ended_ = false;
    int exitCode_ = 0;
    std::string error_;
};

/// Runs frames until the backend or the app ends the run. Returns the backend's exit code, or
/// kExitDataError with `error` (when given) set to the step's message after a failed load.
int RunFrameLoop(Backend& backend, const FrameApp& app, std::string* error = nullptr);

}  // namespace dovo
