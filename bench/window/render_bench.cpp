// Frames per second of the whole picture (3D scene at the quality level's resolution and
// shadows, the HUD canvas and the driving controls on top, buffer swap) at 1280x720 on whatever GL
// the machine has; on a machine without a screen, run under scripts/with-display (software GL: Mesa
// llvmpipe).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/vehicle/drive_controls_view.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/window_options.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/scene/project.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw.h"
#include "stand_in_city.h"

namespace dovo {
namespace {

struct Stage {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    World world;
    UiDrawList hud;
    int meshes = 0;
    std::vector<QualityProfile> quality;  // the shipped project's levels
    std::string error;
};

Stage& TheStage() {
    static Stage* stage = [] {
        static Stage s;
        Log::Get().SetEcho(false);
        WindowOptions options;
        options.vsync = false;
        s.window = SdlWindow::Open(options, s.error);
        if (s.window)
            s.renderer = Renderer::Create(std::string(DOVO_SOURCE_DIR) + "/assets", s.error);
        Project project;
        if (s.renderer &&
            !LoadProject(std::string(DOVO_SOURCE_DIR) + "/assets/project.json", project, s.error))
            s.renderer.reset();
        for (const QualityLevel& level : project.qualityLevels) s.quality.push_back(level.profile);
        s.meshes = bench::BuildStandInCity(s.world);
        bench::BuildStandInHud(s.world);
        return &s;
    }();
    return *stage;
}

void BM_Frame(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.renderer) {
        state.SkipWithError(("no window: " + stage.error + " (use scripts/with-display)").c_str());
        return;
    }
    const auto level = static_cast<std::size_t>(state.range(0));
    if (level >= stage.quality.size()) {
        state.SkipWithError("the project has no such quality level");
        return;
    }
    const QualityProfile& quality = stage.quality[level];
    int width = 0, height = 0;
    stage.window->DrawableSize(width, height);
    Canvas::SetScreenSize(stage.world, static_cast<float>(width), static_cast<float>(height));
    const OnScreenControls controls;  // the arrows scheme
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    auto frame = [&] {
        // What the window session builds every frame: the canvas, then the driving controls.
        stage.hud.Clear();
        DrawCanvases(stage.world, stage.hud);
        DrawDriveControls(controls, screen, stage.hud);
        stage.renderer->Render(stage.world, &stage.hud, width, height, quality);
    };
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) {
        frame();
        stage.window->Swap();
        glFinish();
    }
    const auto& stats = stage.renderer->stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = stage.meshes;
    state.counters["drawn"] = stats.meshesDrawn;
    state.counters["calls"] = stats.drawCalls;
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " 3D " +
                   std::to_string(stats.sceneWidth) + "x" + std::to_string(stats.sceneHeight));
}
BENCHMARK(BM_Frame)->ArgName("quality")->DenseRange(0, 3)->UseRealTime()->Unit(
    benchmark::kMillisecond);

}  // namespace
}  // namespace dovo
