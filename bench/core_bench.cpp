// The cost of the frame loop itself: behaviours with nothing to do, and routines that only wait
// a frame. Figures are per behaviour and per resumed routine.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

class Spin : public dovo::Behaviour {
    DOVO_COMPONENT(Spin)
    std::uint64_t ticks = 0;

protected:
    void Update() override { ++ticks; }
};

class Waiter : public dovo::Component {
    DOVO_COMPONENT(Waiter)
    std::uint64_t resumes = 0;
    dovo::Routine EveryFrame() {
        for (;;) {
            co_await dovo::NextFrame();
            ++resumes;
        }
    }
};

}  // namespace

DOVO_REFLECT(Spin, type) { type.Base<dovo::Behaviour>(); }
DOVO_REFLECT(Waiter, type) { type.Base<dovo::Component>(); }

namespace {

constexpr double kFrame = 1.0 / 60;

// One frame (Step) of n active behaviours, each with a trivial Update; the frame's fixed steps
// (about five in six frames at 60 Hz) call their FixedUpdate too.
void BM_FrameOfBehaviours(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    dovo::World world;
    for (int i = 0; i < n; ++i) world.CreateObject("Spinner").AddComponent<Spin>();
    world.Step(kFrame);  // starts them all
    for (auto _ : state) world.Step(kFrame);
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfBehaviours)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMicrosecond);

// 10,000 routines, each waiting a frame in a loop, spread over `hosts` components.
void BM_ResumeRoutines(benchmark::State& state) {
    constexpr int kRoutines = 10000;
    const auto hosts = static_cast<int>(state.range(0));
    dovo::World world;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < hosts; ++i)
        waiters.push_back(world.CreateObject("Host").AddComponent<Waiter>());
    for (int i = 0; i < kRoutines; ++i) {
        Waiter& w = *waiters[static_cast<std::size_t>(i % hosts)];
        w.StartCoroutine(w.EveryFrame());
    }
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.counters["per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRoutines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeRoutines)->Arg(1)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A world of n objects in blocks of ten (a root and nine children, like a city block) with a
// behaviour on each, built and started outside the timing.
void BuildBlocks(dovo::World& world, int n) {
    for (int block = 0; block < n / 10; ++block) {
        dovo::GameObject& root = world.CreateObject("Block");
        root.AddComponent<Spin>();
        for (int i = 0; i < 9; ++i)
            world.CreateObject("Building", &root.transform()).AddComponent<Spin>();
    }
    world.Step(kFrame);
}

// Destroying a whole world of n objects (the end of a session).
void BM_DestroyWorld(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<dovo::World>();
        BuildBlocks(*world, n);
        state.ResumeTiming();
        world.reset();
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroyWorld)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// n children of one parent, every one destroyed in the same frame (a level's props cleared).
void BM_DestroySiblings(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    dovo::World world;
    for (auto _ : state) {
        state.PauseTiming();
        dovo::GameObject& parent = world.CreateObject("Props");
        std::vector<dovo::GameObject*> children;
        for (int i = 0; i < n; ++i)
            children.push_back(&world.CreateObject("Prop", &parent.transform()));
        world.Step(kFrame);
        state.ResumeTiming();
        for (dovo::GameObject* child : children) world.Destroy(*child);
        world.Step(kFrame);
        state.PauseTiming();
        world.DestroyImmediate(parent);
        world.Step(kFrame);
        state.ResumeTiming();
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroySiblings)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
