// Loading a scene of 1,000 to 40,000 objects from data (parse, build, resolve references, wake).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace {

std::string MakeScene(int objects) {
    nlohmann::json scene;
    scene["objects"] = nlohmann::json::array();
    // Blocks of ten children under a parent, like the buildings of a city block.
    for (int block = 0; block < objects / 10; ++block) {
        nlohmann::json parent = {{"name", "Block" + std::to_string(block)},
                                 {"transform", {{"position", {block * 10.0, 0, 0}}}},
                                 {"children", nlohmann::json::array()}};
        for (int i = 0; i < 9; ++i)
            parent["children"].push_back({{"name", "Building" + std::to_string(i)},
                                          {"transform", {{"position", {0, 0, i * 3.0}}, {"scale", {2, 5, 2}}}}});
        scene["objects"].push_back(parent);
    }
    return scene.dump();
}

void BM_LoadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const std::string text = MakeScene(objects);
    dovo::World world;
    dovo::SceneManager scenes(world, ".");
    dovo::Project project;
    project.scenes = {"Bench"};
    scenes.SetProject(project);
    for (auto _ : state) {
        const std::string error = scenes.LoadFromText("Bench", text);
        if (!error.empty()) state.SkipWithError(error.c_str());
        world.Step(0);  // frees the previous scene
    }
    // Seconds per loaded object (printed with an SI prefix: 3.4u = 3.4 us).
    state.counters["s_per_object"] = benchmark::Counter(
        static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
