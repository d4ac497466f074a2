/*
 * Runs the game one frame at a time until the backend or the app ends it. Each frame goes from
 * backend events to the app's step to presenting, and whichever ends the run leads into End, which
 * settles the exit code RunFrameLoop returns.
 */
#include "engine/app/frame_loop.h"

#include "engine/app/backend.h"
#include "engine/core/log.h"

namespace dovo {

FrameLoop::FrameLoop(Backend& backend, FrameApp app) : backend_(backend), app_(std::move(app)) {
    if (!app_.step) {
        LogError("PLATFORM: the frame loop was given no step function");
        ended_ = true;
        exitCode_ = 1;
    }
}

bool FrameLoop::Frame() {
    if (ended_) return false;
    if (backend_.PollEvents()) {
        End(FrameResult::Quit());
        return false;
    }
    if (backend_.holding()) return true;
    const FrameResult result = app_.step(backend_.NextDelta());
    // A failed Present arrives here with a Continue result, so End takes the backend's exit code.
    if (result.kind != FrameResult::Kind::Continue || !backend_.Present()) {
        End(result);
        return false;
    }
    return true;
}

void FrameLoop::End(const FrameResult& last) {
    // Set before onQuit runs, so a Frame called from inside it returns false instead of ending the
    // run again.
    ended_ = true;
    if (app_.onQuit) app_.onQuit();
    if (last.kind == FrameResult::Kind::LoadFailed) {
        error_ = last.error;
        exitCode_ = kExitDataError;
    } else {
        exitCode_ = backend_.exitCode();
    }
}

// Here rather than in backend.h, beside the loop it drives.
void Backend::Drive(FrameLoop& loop) {
    while (loop.Frame()) {
    }
}

int RunFrameLoop(Backend& backend, const FrameApp& app, std::string* error) {
    FrameLoop loop(backend, app);
    backend.Drive(loop);
    if (error && !loop.error().empty()) *error = loop.error();
    return loop.exitCode();
}

}  // namespace dovo
