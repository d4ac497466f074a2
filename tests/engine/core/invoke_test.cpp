// Delayed calls by registered method name, in game time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

using Calls = std::vector<std::string>;

// Checks calls that are requested by method name with a delay and run later, from inside
// World::Step. The probe component writes its object's name and the method to a list owned by the
// fixture, and the tests compare that list after stepping the world by known amounts. Names are
// looked up among the methods registered with DOVO_REFLECT below. Add sets the sink before a test
// schedules anything, because the probe's methods write through that pointer without checking it.
class Delayed : public dovo::Behaviour {
    DOVO_COMPONENT(Delayed)
    Calls* sink = nullptr;  // outlives the component, so destroyed ones can be checked
    void Open() { sink->push_back(gameObject().name() + ".Open"); }
    void Close() { sink->push_back(gameObject().name() + ".Close"); }
    // Asks for itself again with no delay while it is still running. The new call has to wait for
    // the next frame; if it ran in the same one, the step would never end.
    void Again() {
        sink->push_back(gameObject().name() + ".Again");
        Invoke("Again", 0);
    }
    // Registered like the others but takes an argument, so Invoke has to refuse it even though the
    // name exists.
    void Take(int) {}
};

}  // namespace

DOVO_REFLECT(Delayed, type) {
    type.Base<dovo::Behaviour>()
        .Method("Open", &Delayed::Open)
        .Method("Close", &Delayed::Close)
        .Method("Again", &Delayed::Again)
        .Method("Take", &Delayed::Take);
}

namespace {

class DelayedCalls : public ::testing::Test {
protected:
    // Dropping what was captured earlier lets a test compare the whole log with its own messages.
    DelayedCalls() {
        dovo::Log::Get().SetEcho(false);
        dovo::Log::Get().TakeCaptured();
    }
    Delayed& Add(const char* name) {
        auto* d = world.CreateObject(name).AddComponent<Delayed>();
        d->sink = &calls;
        return *d;
    }
    // A quarter second is exact in binary, so calls fall due on a known frame.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Step(0.25);
    }

    // Declared before the world, so it is destroyed after it and the components' sink pointers
    // stay valid during teardown.
    Calls calls;
    dovo::World world;
};

TEST_F(DelayedCalls, RunsAfterItsDelayInGameTime) {
    auto& d = Add("A");
    d.Invoke("Open", 1);
    EXPECT_TRUE(d.IsInvoking("Open"));
    // Three frames make 0.75 s, short of the 1 s delay; the fourth reaches it exactly.
    Frame(3);
    EXPECT_TRUE(calls.empty());
    Frame();
    EXPECT_EQ(calls, (Calls{"A.Open"}));
    EXPECT_FALSE(d.IsInvoking("Open"));

    d.Invoke("Close", 0.5);
    world.time().timeScale = 0;
    Frame(10);
    EXPECT_EQ(calls, (Calls{"A.Open"})) << "game time stands still";
    world.time().timeScale = 1;
    Frame(2);
    EXPECT_EQ(calls, (Calls{"A.Open", "A.Close"}));
}

TEST_F(DelayedCalls, AFloatDelayOfWholeFramesFallsDueOnThatFrame) {
    // 0.05f is a hair above 0.05, and three frames of 1/60 s sum to a hair below or at it.
    auto& d = Add("A");
    // These frames move the clock off zero first, so the due time is itself built on a rounded
    // sum.
    for (int i = 0; i < 5; ++i) world.Step(1.0 / 60);
    d.Invoke("Open", 0.05f);
    world.Step(1.0 / 60);
    world.Step(1.0 / 60);
    EXPECT_TRUE(calls.empty());
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, (Calls{"A.Open"}));
}

TEST_F(DelayedCalls, CallsDueInOneFrameRunInTheOrderTheyFallDue) {
    auto& a = Add("A");
    auto& b = Add("B");
    a.Invoke("Close", 0.2f);
    b.Invoke("Open", 0.1f);
    a.Invoke("Open", 0.2f);  // due with A.Close: the earlier request first
    // One frame of 0.25 s passes both due times, so the order comes from when each call was due,
    // then from when it was requested.
    Frame();
    EXPECT_EQ(calls, (Calls{"B.Open", "A.Close", "A.Open"}));
}

TEST_F(DelayedCalls, CancelByNameOrAllOnlyOnThatComponent) {
    auto& a = Add("A");
    auto& b = Add("B");
    a.Invoke("Open", 0.25f);
    a.Invoke("Open", 0.5f);
    a.Invoke("Close", 0.25f);
    b.Invoke("Open", 0.25f);
    // Removes both pending Open calls of A, the one at 0.25 s and the one at 0.5 s.
    a.CancelInvoke("Open");
    EXPECT_FALSE(a.IsInvoking("Open"));
    EXPECT_TRUE(a.IsInvoking("Close"));
    EXPECT_TRUE(b.IsInvoking("Open"));
    Frame(2);
    EXPECT_EQ(calls, (Calls{"A.Close", "B.Open"}));

    calls.clear();
    a.Invoke("Open", 0.25f);
    a.Invoke("Close", 0.25f);
    b.Invoke("Close", 0.25f);
    a.CancelInvoke();
    EXPECT_FALSE(a.IsInvoking("Open"));
    EXPECT_FALSE(a.IsInvoking("Close"));
    Frame();
    EXPECT_EQ(calls, (Calls{"B.Close"}));
}

TEST_F(DelayedCalls, ACallThatSchedulesItselfRunsOnceAFrame) {
    auto& a = Add("A");
    a.Invoke("Again", 0);
    Frame(3);
    EXPECT_EQ(calls, (Calls{"A.Again", "A.Again", "A.Again"}));
    a.CancelInvoke("Again");
    Frame();
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(DelayedCalls, AnUnknownNameOrAMethodWithAnArgumentIsAnErrorAndSchedulesNothing) {
    auto& a = Add("A");
    a.Invoke("Missing", 0);
    a.Invoke("Take", 0);
    EXPECT_FALSE(a.IsInvoking("Missing"));
    EXPECT_FALSE(a.IsInvoking("Take"));
    EXPECT_EQ(dovo::Log::Get().TakeCaptured(),
              (std::vector<std::string>{
                  "invoke: Delayed has no method \"Missing\" without arguments (on \"A\")",
                  "invoke: Delayed has no method \"Take\" without arguments (on \"A\")"}));
    Frame();
    EXPECT_TRUE(calls.empty());
}

enum class Ending { DestroyComponent, DestroyObject, DestroyObjectAtOnce, SceneLoad };

TEST_F(DelayedCalls, PendingCallsDieWithTheirComponent) {
    for (Ending ending : {Ending::DestroyComponent, Ending::DestroyObject,
                          Ending::DestroyObjectAtOnce, Ending::SceneLoad}) {
        auto& victim = Add("Victim");
        auto& keeper = Add("Keeper");
        world.DontDestroyOnLoad(keeper.gameObject());
        victim.Invoke("Open", 0.5f);
        keeper.Invoke("Open", 0.5f);
        switch (ending) {
            case Ending::DestroyComponent:
                world.Destroy(victim);
                break;
            case Ending::DestroyObject:
                world.Destroy(victim.gameObject());
                break;
            case Ending::DestroyObjectAtOnce:
                world.DestroyImmediate(victim.gameObject());
                break;
            case Ending::SceneLoad:
                world.RequestSceneLoad([] {});
                break;
        }
        // One second in all, well past the 0.5 s delay, so a surviving call of the victim would
        // show.
        Frame(4);
        EXPECT_EQ(calls, (Calls{"Keeper.Open"})) << static_cast<int>(ending);
        calls.clear();
        // The keeper is marked to survive loads, so UnloadScene alone would leave it for the next
        // round.
        world.DestroyImmediate(keeper.gameObject());
        world.UnloadScene();
    }
}

}  // namespace
