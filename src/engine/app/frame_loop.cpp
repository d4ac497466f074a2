/*
 * Alternates between a backend and the app's step until one of them ends the run, then calls
 * onQuit and chooses the exit status.
 */
#include "engine/app/frame_loop.h"

#include "engine/core/log.h"
#include "engine/app/backend.h"

namespace dovo {

int RunFrameLoop(Backend& backend, const FrameApp& app, std::string* error) {
    if (!app.step) {
        LogError("PLATFORM: the frame loop was given no step function");
        return 1;
    }
    FrameResult last;
    while (!backend.PollEvents()) {
        last = app.step(backend.NextDelta());
        // Leaving before Present means the frame that ended the run is not shown.
        if (last.kind != FrameResult::Kind::Continue) break;
        if (!backend.Present()) break;
    }
    if (app.onQuit) app.onQuit();
    if (last.kind == FrameResult::Kind::LoadFailed) {
        if (error) *error = last.error;
        return kExitDataError;
    }
    return backend.exitCode();
}

}  // namespace dovo
