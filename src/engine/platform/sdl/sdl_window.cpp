/*
 * Opens and closes the one SDL window with its OpenGL ES 3.0 context, and answers questions about
 * its size, scale and refresh rate. Open picks the video drivers from the environment, starts SDL,
 * then creates the window and the context, in that order. Each step stores its result in the
 * object at once, so a failure at any point lets the destructor undo just the steps that were
 * done.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "engine/platform/window_options.h"

namespace dovo {

// Gives the comma-separated driver list that Open hands to SDL, in SDL's own order. It does not
// start SDL, and sets the error only when the list is empty.
std::string SdlWindow::VideoDrivers(std::string& error) {
    auto set = [](const char* variable) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset.
        return value && *value;
    };
    // An explicit choice is passed on unfiltered, even a driver the loop below would skip.
    if (set("SDL_VIDEODRIVER")) return std::getenv("SDL_VIDEODRIVER");
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string_view name = SDL_GetVideoDriver(i);
        // x11 and wayland count only with their display variable set; the excluded names never
        // count, and any other driver does. With only DISPLAY set, x11, wayland and dummy give
        // "x11".
        const bool usable = name == "x11" ? set("DISPLAY")
                            : name == "wayland"
                                ? set("WAYLAND_DISPLAY")
                                : name != "offscreen" && name != "dummy" && name != "evdev" &&
                                      name != "KMSDRM" && name != "RPI" && name != "directfb";
        if (!usable) continue;
        if (!drivers.empty()) drivers += ',';
        drivers += name;
    }
    if (drivers.empty())
        error =
            "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
            "--headless runs the game without a window";
    return drivers;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    const std::string drivers = VideoDrivers(error);
    if (drivers.empty()) return nullptr;
    // Hints must be set before the video system starts, which reads them then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // SIGINT and SIGTERM are the app's (app/stop_signals.h): they end the run in order.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto window = std::make_unique<SdlWindow>(Key{});
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError() +
                "; --headless runs the game without a window";
        return nullptr;
    }
    window->videoInitialised_ = true;
    // SDL reads these attributes while creating the window and context, so they come before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);  // an opaque window, even under compositors
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window->window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // Vsync unless a cap of its own was asked for (--fps-cap) or a screenshot run wants its
    // frames at once; whether the display then really waits is the frame pacer's to find out.
    const bool vsync = options.vsync && options.fpsCap < 0 && options.screenshotPath.empty();
    // The swap interval applies to the current context, hence after SDL_GL_MakeCurrent. vsync_ is
    // true only if the driver accepted the interval.
    window->vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!window->vsync_) SDL_GL_SetSwapInterval(0);
    return window;
}

SdlWindow::~SdlWindow() {
    // Reverse order of creation: the context goes before its window, and both before the video
    // system.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

// Drawable pixels per window unit: a 1280x720 window with a 2560x1440 drawable gives {2, 2}. A
// window without area gives {1, 1} instead of a division by zero.
Vec2 SdlWindow::PixelScale() const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (w <= 0 || h <= 0) return {1, 1};
    return {static_cast<float>(pw) / static_cast<float>(w),
            static_cast<float>(ph) / static_cast<float>(h)};
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    // 0 means the rate is unknown; the backend's MakePacer then uses its default.
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return std::max(mode.refresh_rate, 0);
}

std::uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

}  // namespace dovo
