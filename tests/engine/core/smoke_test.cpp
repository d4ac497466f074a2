/*
 * Takes one component through its whole life in a world and checks the callback order, a
 * coroutine, a delayed call made by name, and a reference that outlives its target. The component
 * reports through a global pointer to a vector, so the test sets that pointer before adding the
 * component, whose Awake writes to it at once. From then on only world steps of 1/60 s move things
 * along.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

std::vector<std::string>* g_calls = nullptr;

class Probe : public dovo::Behaviour {
    DOVO_COMPONENT(Probe)
    std::string label = "p";
    int counter = 0;
    void Awake() override { g_calls->push_back(label + ".Awake"); }
    void OnEnable() override { g_calls->push_back(label + ".OnEnable"); }
    void Start() override { g_calls->push_back(label + ".Start"); }
    void Update() override { g_calls->push_back(label + ".Update"); }
    void OnDisable() override { g_calls->push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls->push_back(label + ".OnDestroy"); }
    void Bump() { ++counter; }
    dovo::Routine Count() {
        co_await dovo::WaitForSeconds(1.0);
        ++counter;
        co_await dovo::WaitForSecondsRealtime(1.0);
        ++counter;
    }
};

}  // namespace

DOVO_REFLECT(Probe, type) {
    type.Base<dovo::Behaviour>()
        .Field("label", &Probe::label)
        .State("counter", &Probe::counter)
        .Method("Bump", &Probe::Bump);
}

TEST(CoreSmoke, LifecycleRoutineAndInvoke) {
    std::vector<std::string> calls;
    g_calls = &calls;
    dovo::World world;
    auto& go = world.CreateObject("A");
    auto* p = go.AddComponent<Probe>();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(calls.back(), "p.Update");
    p->StartCoroutine(p->Count());
    p->Invoke("Bump", 0.5f);
    world.time().timeScale = 0;
    // 120 steps are 2 s of real time but no game time, so neither the 0.5 s call nor the first
    // wait comes due.
    for (int i = 0; i < 120; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(p->counter, 0);
    world.time().timeScale = 1;
    // 70 steps are about 1.17 s.
    for (int i = 0; i < 70; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(p->counter, 2);  // invoke + first wait
    for (int i = 0; i < 70; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(p->counter, 3);
    dovo::Ref<Probe> ref(p);
    calls.clear();
    // Destruction is deferred: the reference holds until the next step, which still runs Update
    // first.
    world.Destroy(go);
    EXPECT_TRUE(ref);
    world.Step(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref.IsDestroyed());
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Update", "p.OnDisable", "p.OnDestroy"}));
}
