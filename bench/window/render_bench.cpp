// Frames per second of the gameplay scene of assets/ as the window draws it, loaded as the game
// loads it, at 1280x720 on whatever GL the machine has (software GL under scripts/with-display:
// Mesa llvmpipe, whose rasterizer threads LP_NUM_THREADS sets; `make bench` runs these
// benchmarks once with a fixed count and once with 2). One iteration is one whole frame: the
// game's step, the window session's picture (canvases, on-screen controls, banners), the 3D
// scene at the quality level's resolution, shadows and draw distance, the swap and a glFinish.
// The CPU figure is the process's, rasterizer threads included: what a frame costs a machine
// whose cores are shared.
// mode 1: a level (level 2, its job accepted, the truck at its start); mode 2: the open world.
// BM_FrameGrownCity: the open world with 40,000 buildings beyond every draw distance.
// With DOVO_BENCH_SHOTS=DIR set, each case writes its last picture to DIR/frame-mMODE-qLEVEL.png,
// to compare the pictures of the renderer before and after a change.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/app_services.h"
#include "engine/audio/mixer.h"
#include "engine/platform/png_file.h"
#include "engine/platform/window_session.h"
#include "engine/render/gl.h"
#include "gameplay_stage.h"
#include "grown_city.h"
#include "window/bench_window.h"

namespace dovo {
namespace {

// `buildings` more beyond the city's edge (bench/grown_city.h): none of them is ever drawn.
void DrawFrames(benchmark::State& state, int mode, int level, int buildings) {
    bench::GameplayStage stage(mode);
    bench::BenchWindow screen;
    if (!screen.Open(state)) return;
    SdlWindow* window = screen.window.get();
    Renderer* renderer = screen.renderer.get();
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    AppServices& services = stage.app().services();
    if (level >= services.qualityLevelCount()) {
        state.SkipWithError("the project has no such quality level");
        return;
    }
    services.SetQualityLevel(level);
    const QualityProfile quality = services.qualityProfile();

    World& world = stage.world();
    bench::AddBuildings(world, buildings);
    Mixer mixer;
    WindowSession session(world, mixer);
    int width = 0, height = 0;
    window->DrawableSize(width, height);
    session.SetScreenSize(width, height);
    auto frame = [&] {
        stage.Frame();
        session.Present();
        renderer->Render(world, &session.ui(), width, height, quality);
        window->Swap();
        glFinish();
    };
    for (int i = 0; i < 60; ++i) frame();  // the truck settles on its wheels, the camera behind
    for (auto _ : state) frame();
    if (const char* shots = std::getenv("DOVO_BENCH_SHOTS")) {
        const std::string path = std::string(shots) + "/frame-m" + std::to_string(mode) + "-q" +
                                 std::to_string(level) +
                                 (buildings ? "-b" + std::to_string(buildings) : "") + ".png";
        const std::string written =
            WritePng(path, width, height, renderer->ReadPixels(width, height).data());
        if (!written.empty()) state.SkipWithError(written.c_str());
    }
    const auto& stats = renderer->stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = stats.meshesDrawn;
    state.counters["calls"] = stats.drawCalls;
    state.counters["casters"] = stats.shadowCasters;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + " 3D " +
                   std::to_string(stats.sceneWidth) + "x" + std::to_string(stats.sceneHeight) +
                   " LP_NUM_THREADS=" + (threads ? threads : "default"));
}

void BM_Frame(benchmark::State& state) {
    DrawFrames(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"mode", "quality"})
    ->ArgsProduct({{1, 2}, {0, 1, 2, 3}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The open world with 40,000 buildings 2 km away, at each quality level: against
// BM_Frame/mode:2 at the same level, the cost of what is not drawn.
void BM_FrameGrownCity(benchmark::State& state) {
    DrawFrames(state, 2, static_cast<int>(state.range(0)), 40000);
}
BENCHMARK(BM_FrameGrownCity)
    ->ArgName("quality")
    ->DenseRange(0, 3)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dovo
