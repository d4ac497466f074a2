#pragma once
// The window of the frame benchmarks: 1280x720 without vsync, with the renderer of assets/.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/window_options.h"
#include "engine/render/renderer.h"

namespace dovo::bench {

struct BenchWindow {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;

    /// Opens both; false, with the benchmark skipped and told why, when there is no display.
    bool Open(benchmark::State& state) {
        std::string error;
        WindowOptions options;
        options.vsync = false;
        window = SdlWindow::Open(options, error);
        if (window) renderer = Renderer::Create(std::string(DOVO_SOURCE_DIR) + "/assets", error);
        if (!renderer)
            state.SkipWithError(("no window: " + error + " (use scripts/with-display)").c_str());
        return renderer != nullptr;
    }
};

}  // namespace dovo::bench
