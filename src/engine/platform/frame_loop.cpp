/*
 * Alternates polling, one app step and presenting until one of them ends the run.
 */
#include "engine/platform/frame_loop.h"

#include "engine/core/log.h"
#include "engine/platform/backend.h"

namespace dovo {

int RunFrameLoop(Backend& backend, const FrameApp& app) {
    if (!app.step) {
        LogError("PLATFORM: the frame loop was given no step function");
        return 1;
    }
    while (!backend.PollEvents()) {
        app.step(backend.NextDelta());
        // Checked before Present, so the step that asked to quit is not shown.
        if (app.quitRequested && app.quitRequested()) break;
        if (!backend.Present()) break;
    }
    if (app.onQuit) app.onQuit();
    return backend.exitCode();
}

}  // namespace dovo
