// Loading scenes from data (read, parse, build, resolve references, wake): made-up scenes of
// 1,000 to 100,000 objects in city blocks, 100,000 side by side at the root, and the game's two
// real scenes as a player's run loads them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "headless_game.h"
#include "support/temp_dir.h"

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
            parent["children"].push_back(
                {{"name", "Building" + std::to_string(i)},
                 {"transform", {{"position", {0, 0, i * 3.0}}, {"scale", {2, 5, 2}}}}});
        scene["objects"].push_back(parent);
    }
    return scene.dump();
}

// Every object a root: the sibling-name check sees them all as one family.
std::string MakeFlatScene(int objects) {
    nlohmann::json scene;
    scene["objects"] = nlohmann::json::array();
    for (int i = 0; i < objects; ++i)
        scene["objects"].push_back({{"name", "Crate" + std::to_string(i)},
                                    {"transform", {{"position", {i * 1.0, 0, 0}}}}});
    return scene.dump();
}

void LoadRepeatedly(benchmark::State& state, const std::string& text, int objects) {
    dovo::World world;
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, ".");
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
        static_cast<double>(objects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    LoadRepeatedly(state, MakeScene(objects), objects);
}
BENCHMARK(BM_LoadScene)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// 100,000 roots: the sibling-name check once made this quadratic (24 s).
void BM_LoadFlatScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    LoadRepeatedly(state, MakeFlatScene(objects), objects);
}
BENCHMARK(BM_LoadFlatScene)->Arg(100000)->Unit(benchmark::kMillisecond);

// Arg 0: the main menu; arg 1: the gameplay scene, each of assets/, headless, the game already
// running (the ad manager that survives loads is up). One iteration is the load a scene change
// does between frames; the frame after it, which frees the scene it replaced, is not timed.
void BM_LoadRealScene(benchmark::State& state) {
    const dovo::test::TempDir temp("load-bench");
    const auto dir = temp / "data";
    const dovo::AppOptions options = dovo::bench::HeadlessOptions(dir);
    {
        dovo::App app(options);
        if (!dovo::bench::StartOrSkip(app, state)) return;
        std::string error;
        const std::string scene = state.range(0) == 0 ? "DovovOzuzuMainMenu" : "DovovOzuzuGameplay";
        for (auto _ : state) {
            error = app.scenes().LoadNow(scene);
            state.PauseTiming();
            if (!error.empty()) state.SkipWithError(error.c_str());
            app.Frame(1.0 / 60);
            state.ResumeTiming();
        }
        int objects = 0;
        app.world().ForEachObject([&](dovo::GameObject&) { ++objects; });
        state.counters["objects"] = objects;
        state.SetLabel(scene);
    }
}
BENCHMARK(BM_LoadRealScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
