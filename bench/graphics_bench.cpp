// Cost of gathering a frame's scene and its UI from the world (headless, no GL): the CPU side
// of every frame before any drawing.
#include <benchmark/benchmark.h>

#include "engine/graphics/scene_view.h"
#include "engine/vehicle/drive_controls_view.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw.h"
#include "window/stand_in_city.h"

namespace dovo {
namespace {

void BM_GatherScene(benchmark::State& state) {
    World world;
    const int meshes = bench::BuildStandInCity(world);
    SceneView view;
    for (auto _ : state) {
        GatherScene(world, 16.0f / 9, view);
        benchmark::DoNotOptimize(view.meshes.data());
    }
    state.counters["meshes"] = meshes;
}
BENCHMARK(BM_GatherScene)->Unit(benchmark::kMicrosecond);

// The picture of the UI a window frame draws: the stand-in HUD canvas walked into triangles
// and texts, then the driving controls of the arrows scheme.
void BM_DrawUi(benchmark::State& state) {
    World world;
    bench::BuildStandInCity(world);
    bench::BuildStandInHud(world);
    Canvas::SetScreenSize(world, 1280, 720);
    const OnScreenControls controls;
    UiDrawList list;
    for (auto _ : state) {
        list.Clear();
        DrawCanvases(world, list);
        DrawDriveControls(controls, {1280, 720}, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_DrawUi)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dovo
