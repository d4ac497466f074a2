// Cost of gathering a frame's scene from the world (headless, no GL): the CPU side of every
// frame before any drawing.
#include <benchmark/benchmark.h>

#include "engine/graphics/scene_view.h"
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

}  // namespace
}  // namespace dovo
