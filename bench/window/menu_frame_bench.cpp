// Frames per second of the main menu as the window draws it: the real scene of assets/ with
// the showroom open (the platform turning under the showroom camera, the vehicle selection's
// panel, the vehicle's figures and buttons on top), at 1280x720 and quality level 2, on
// whatever GL the machine has (software GL under scripts/with-display). One iteration is one whole
// frame: the game's step, the canvases walked into draw items, the picture, the swap and a
// glFinish.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/gl.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw.h"
#include "headless_game.h"
#include "state/run_flags.h"
#include "support/temp_dir.h"
#include "window/bench_window.h"

namespace dovo {
namespace {

// The button whose click binding calls `method`, or null.
Button* ButtonCalling(World& world, const std::string& method) {
    Button* found = nullptr;
    world.ForEachObject([&](GameObject& go) {
        if (Button* b = go.GetComponent<Button>(); b && !found)
            for (const Binding& binding : b->onClick.bindings)
                if (binding.method == method) found = b;
    });
    return found;
}

void BM_MenuFrame(benchmark::State& state) {
    const dovo::test::TempDir temp("menu-frame-bench");
    const auto dir = temp / "data";
    // A run's first visit of the menu, whatever the benchmarks before this one loaded.
    game::RunFlags::Reset();
    // Headless: the game's own step; the picture comes from the window below.
    const AppOptions options = bench::HeadlessOptions(dir);
    {
        App app(options);
        std::string error;
        bench::BenchWindow screen;
        if (!screen.Open(state)) return;
        SdlWindow* window = screen.window.get();
        Renderer* renderer = screen.renderer.get();
        if (app.Start(error) != 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        constexpr double kFrame = 1.0 / 60;
        World& world = app.world();
        for (int i = 0; i < 6 * 60; ++i) app.Frame(kFrame);  // past the loading cover
        Button* play = ButtonCalling(world, "StartGame");
        if (!play || !play->Click()) {
            state.SkipWithError("the title panel's Play button is not there to press");
            return;
        }
        app.Frame(kFrame);
        int width = 0, height = 0;
        window->DrawableSize(width, height);
        Canvas::SetScreenSize(world, static_cast<float>(width), static_cast<float>(height));
        // Quality level 2 of the project, whatever the settings stored.
        app.services().SetQualityLevel(2);
        const QualityProfile quality = app.services().qualityProfile();
        UiDrawList ui;
        auto frame = [&] {
            app.Frame(kFrame);
            ui.Clear();
            DrawCanvases(world, ui);
            renderer->Render(world, &ui, width, height, quality);
        };
        for (int i = 0; i < 3; ++i) frame();
        for (auto _ : state) {
            frame();
            window->Swap();
            glFinish();
        }
        const auto& stats = renderer->stats();
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
        state.counters["drawn"] = stats.meshesDrawn;
        state.counters["calls"] = stats.drawCalls;
        state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " 3D " +
                       std::to_string(stats.sceneWidth) + "x" + std::to_string(stats.sceneHeight));
    }
}
BENCHMARK(BM_MenuFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dovo
