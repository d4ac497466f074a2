/*
 * Joins the display check, the SDL backend and the frame loop behind functions that take and
 * return engine types only.
 */
#include "engine/platform/sdl/run_windowed.h"

#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_window.h"

namespace dovo {

bool FindDisplay(std::string& error) { return !SdlWindow::VideoDrivers(error).empty(); }

std::unique_ptr<Backend> OpenWindow(World& world, const WindowOptions& options,
                                    std::string& error) {
    return SdlBackend::Open(world, options, error);
}

int RunWindowed(World& world, const FrameApp& app, const WindowOptions& options) {
    std::string error;
    auto backend = OpenWindow(world, options, error);
    if (!backend) {
        LogError("PLATFORM: " + error);
        if (app.onQuit) app.onQuit();
        return 1;
    }
    // The backend is a local, so the window closes when this returns, while the caller's world is
    // still alive.
    return RunFrameLoop(*backend, app);
}

}  // namespace dovo
