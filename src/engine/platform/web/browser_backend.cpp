#include "engine/platform/web/browser_backend.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/platform/device_tilt.h"
#include "engine/platform/sdl/run_windowed.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/vehicle/vehicle_input.h"

namespace dovo {
namespace {

constexpr const char* kCanvas = "#canvas";

// The latest device orientation the page heard (web/page.js keeps it): beta, gamma and the
// screen's angle; false while none has come (a desktop browser, a phone that said no).
// JavaScript, not C++: clang-format would break its operators and regular expressions.
// clang-format off
EM_JS(int, dovo_page_orientation, (double* out), {
    var o = Module["dovoOrientation"];
    if (!o) return 0;
    HEAPF64[out >> 3] = o.beta;
    HEAPF64[(out >> 3) + 1] = o.gamma;
    HEAPF64[(out >> 3) + 2] = o.angle;
    return 1;
});
// clang-format on

// Tells the page that the run has ended, with its exit status.
// clang-format off
EM_JS(void, dovo_page_ended, (int status), {
    if (Module["onGameEnded"]) Module["onGameEnded"](status);
});
// clang-format on

}  // namespace

void BrowserBackend::OnAnimationFrame(void* self) {
    FrameLoop& loop = *static_cast<BrowserBackend*>(self)->loop_;
    if (loop.Frame()) return;
    emscripten_cancel_main_loop();
    LogInfo("PLATFORM: the run has ended (status " + std::to_string(loop.exitCode()) + ")");
    dovo_page_ended(loop.exitCode());
}

BrowserBackend::BrowserBackend(Key, World& world, std::unique_ptr<SdlBackend> window)
    : world_(world), window_(std::move(window)) {}

BrowserBackend::~BrowserBackend() = default;

std::unique_ptr<BrowserBackend> BrowserBackend::Open(World& world, WindowOptions options,
                                                     std::string& error) {
    // The page's frames are paced by the browser, and a held page must not hold its thread.
    options.vsync = false;
    options.fpsCap = 0;
    options.waitWhileHeld = false;
    auto window = SdlBackend::Open(world, options, error);
    if (!window) return nullptr;
    auto backend = std::make_unique<BrowserBackend>(Key{}, world, std::move(window));
    backend->FitCanvas();
    return backend;
}

void BrowserBackend::FitCanvas() {
    // SDL sizes the canvas at the device's full pixel ratio; a dense screen gets fewer pixels
    // here, and the window session hears of it as of any resize.
    double cssWidth = 0, cssHeight = 0;
    if (emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        cssWidth < 1 || cssHeight < 1)
        return;
    double ratio = std::min(emscripten_get_device_pixel_ratio(), kMaxPixelRatio);
    ratio = std::min(ratio, std::sqrt(kMaxPixels / (cssWidth * cssHeight)));
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int current[2] = {0, 0};
    emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
    if (current[0] == width && current[1] == height && width == canvasWidth_ &&
        height == canvasHeight_)
        return;
    emscripten_set_canvas_element_size(kCanvas, width, height);
    canvasWidth_ = width;
    canvasHeight_ = height;
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = width;
    resized.window.data2 = height;
    SDL_PushEvent(&resized);
}

bool BrowserBackend::PollEvents() {
    FitCanvas();
    if (double o[3]; dovo_page_orientation(o))
        VehicleInput::Of(world_).SetTilt(TiltFromOrientation(o[0], o[1], o[2]));
    return window_->PollEvents();
}

double BrowserBackend::NextDelta() { return window_->NextDelta(); }

bool BrowserBackend::Present() { return window_->Present(); }

int BrowserBackend::exitCode() const { return window_->exitCode(); }

bool BrowserBackend::holding() const { return window_->holding(); }

void BrowserBackend::Drive(FrameLoop& loop) {
    // 0 frames a second: the browser's animation frames. The call does not return: the page
    // keeps main's stack as it is, but what lies below it is given up, so the loop moves here.
    loop_ = std::make_unique<FrameLoop>(std::move(loop));
    emscripten_set_main_loop_arg(&OnAnimationFrame, this, 0, 1);
}

// ----- the window's entry points in the browser (platform/sdl/run_windowed.h; RunWindowed is
// the desktop's, for its tests) ------------------------------------------------------------------

bool FindDisplay(std::string&) { return true; }

std::unique_ptr<Backend> OpenWindow(World& world, const WindowOptions& options,
                                    std::string& error) {
    return BrowserBackend::Open(world, options, error);
}

}  // namespace dovo
