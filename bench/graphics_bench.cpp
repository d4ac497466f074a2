// Cost of gathering a frame's scene and its UI from the world (headless, no GL): the CPU side
// of every window frame before any drawing, on the gameplay scene of assets/ in level play
// (mode 1) and in the open world (mode 2).
#include <benchmark/benchmark.h>

#include "engine/audio/mixer.h"
#include "engine/graphics/scene_view.h"
#include "engine/platform/window_session.h"
#include "gameplay_stage.h"

namespace dovo {
namespace {

void BM_GatherScene(benchmark::State& state) {
    bench::GameplayStage stage(static_cast<int>(state.range(0)));
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    for (int i = 0; i < 60; ++i) stage.Frame();
    SceneView view;
    for (auto _ : state) {
        GatherScene(stage.world(), 16.0f / 9, view, 480);
        benchmark::DoNotOptimize(view.meshes.data());
    }
    state.counters["meshes"] = static_cast<double>(view.meshes.size());
}
BENCHMARK(BM_GatherScene)->ArgName("mode")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The picture of the UI a window frame draws: the canvases walked into triangles and texts,
// the on-screen driving controls, the banners.
void BM_DrawUi(benchmark::State& state) {
    bench::GameplayStage stage(static_cast<int>(state.range(0)));
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    Mixer mixer;
    WindowSession session(stage.world(), mixer);
    session.SetScreenSize(1280, 720);
    for (int i = 0; i < 60; ++i) stage.Frame();
    for (auto _ : state) {
        session.Present();
        benchmark::DoNotOptimize(session.ui().vertices.data());
    }
    state.counters["items"] = static_cast<double>(session.ui().items.size());
}
BENCHMARK(BM_DrawUi)->ArgName("mode")->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dovo
