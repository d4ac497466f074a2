// Lifecycle and frame order, recorded as call lists and compared with the tables at the top of
// component.h and world.h.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

using Calls = std::vector<std::string>;
Calls* g_calls = nullptr;  // the running test's list; null while a world is torn down

// Takes the text by value and moves it into the list. A call made while no test is listening is
// dropped, so hooks may run at any time, including those a dying world sets off.
void Record(std::string call) {
    if (g_calls) g_calls->push_back(std::move(call));
}

// Records every hook as "<object>.<hook>".
class LifeProbe : public dovo::Behaviour {
    DOVO_COMPONENT(LifeProbe)
    std::function<void()> onStart, onUpdate, onDestroy;  // extra work a test does in a hook
    // Reached by its name too: the reflection entry below registers it, and the frame order test
    // calls it through Invoke.
    void Ping() { Record(Label() + ".Ping"); }
    // Suspends once before recording, so the call lands in the routine step of a later frame and
    // never in the call that started it.
    dovo::Routine NextFrameThenRecord() {
        co_await dovo::NextFrame();
        Record(Label() + ".routine");
    }

protected:
    // Virtual, so that a derived probe inherits every recording hook and changes only the name in
    // front. It reads the object's name at each call, OnDestroy included, so the object must still
    // be reachable from its component's last hook.
    virtual std::string Label() const { return gameObject().name(); }
    void Awake() override { Record(Label() + ".Awake"); }
    void OnEnable() override { Record(Label() + ".OnEnable"); }
    // The hook is recorded before the extra work runs, so whatever that work sets off comes after
    // it in the list. Update and OnDestroy keep the same order.
    void Start() override {
        Record(Label() + ".Start");
        if (onStart) onStart();
    }
    void FixedUpdate() override { Record(Label() + ".FixedUpdate"); }
    void Update() override {
        Record(Label() + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Record(Label() + ".LateUpdate"); }
    void OnDisable() override { Record(Label() + ".OnDisable"); }
    void OnDestroy() override {
        Record(Label() + ".OnDestroy");
        if (onDestroy) onDestroy();
    }
};

// A second probe type, to show the order of components within one object.
class LifeProbe2 : public LifeProbe {
    DOVO_COMPONENT(LifeProbe2)

protected:
    std::string Label() const override { return gameObject().name() + "#2"; }
};

// Defines one frame hook only; the frame calls it for that hook and skips it in the others.
class UpdateOnly : public dovo::Behaviour {
    // The one override below is what gives this class a hook mask of kUpdateHook alone, which the
    // FrameHooks test checks.
    DOVO_COMPONENT(UpdateOnly)

private:
    void Update() override { Record(gameObject().name() + ".only"); }
};

// The pattern of the process-wide managers: the first instance survives loads, a second one
// destroys its own object at once when it wakes.
class LoneManager : public dovo::Behaviour {
    DOVO_COMPONENT(LoneManager)
    static dovo::Ref<LoneManager> Instance;

protected:
    void Awake() override {
        // A Ref reads false when it was never set and also once its target is destroyed, so a new
        // manager can take over after the first has gone.
        if (Instance) {
            Record(gameObject().name() + ".second: destroys itself");
            // This destroys the object whose Awake is still running. The name is recorded before
            // it, and the return follows at once so that neither Instance nor the survival mark is
            // set for an object that has gone.
            world().DestroyImmediate(gameObject());
            return;
        }
        Instance = this;
        world().DontDestroyOnLoad(gameObject());
    }
    void OnEnable() override { Record(gameObject().name() + ".manager enabled"); }
    // Does not clear Instance: the Ref notices the destruction by itself.
    void OnDestroy() override { Record(gameObject().name() + ".manager destroyed"); }
};
// Static, so it outlives the world of the test that sets it; that test resets it at its end.
dovo::Ref<LoneManager> LoneManager::Instance;

// Records the subsystem hooks of the frame.
class RecordingSubsystem : public dovo::Subsystem {
public:
    void Poll(dovo::World&) override { Record("Poll"); }
    void FixedStep(dovo::World&, double) override { Record("FixedStep"); }
    void Animate(dovo::World&) override { Record("Animate"); }
    void AfterDestroys(dovo::World&) override { Record("AfterDestroys"); }
};

}  // namespace

// The Base entries are how a type comes by what its base has: LifeProbe2 overrides no frame hook
// itself and still reports those of LifeProbe.
DOVO_REFLECT(LifeProbe, type) { type.Base<dovo::Behaviour>().Method("Ping", &LifeProbe::Ping); }
DOVO_REFLECT(LifeProbe2, type) { type.Base<LifeProbe>(); }
DOVO_REFLECT(LoneManager, type) { type.Base<dovo::Behaviour>(); }
DOVO_REFLECT(UpdateOnly, type) { type.Base<dovo::Behaviour>(); }

namespace {

// Gives each test an empty world and a list that Record writes to. A test acts on the world, then
// compares the calls made since the last Take with the exact list it expects, so a missing, extra
// or misplaced hook fails alike.
class Lifecycle : public ::testing::Test {
protected:
    Lifecycle() { g_calls = &calls; }
    // The body of a destructor runs before the members are destroyed, so recording is already off
    // when the world goes and runs the last hooks of what is left in it.
    ~Lifecycle() override { g_calls = nullptr; }
    // Hands over the list and leaves an empty one, so each comparison covers only the calls since
    // the one before. A bare Take() throws away the calls of the setup.
    Calls Take() { return std::exchange(calls, {}); }
    // The order of hooks does not depend on time; a frame of no time runs no fixed steps and
    // keeps the lists short.
    void Frame() { world.Step(0); }

    Calls calls;  // declared first: outlives the world
    dovo::World world;
};

TEST_F(Lifecycle, WakeAndEnableRunInsideTheCallThatActivatesParentFirst) {
    auto& parent = world.CreateObject("P");
    // Switched off before any component is added, so that the whole tree is in place when it first
    // wakes.
    parent.SetActive(false);
    auto& child = world.CreateObject("C", &parent.transform());
    parent.AddComponent<LifeProbe>();
    child.AddComponent<LifeProbe>();
    child.AddComponent<LifeProbe2>();
    EXPECT_TRUE(calls.empty()) << "nothing wakes under an inactive parent";

    parent.SetActive(true);
    // Each component gets Awake and OnEnable as a pair before the next one is touched; it is not
    // all the Awakes first and then all the OnEnables. On C, the components go in the order they
    // were added.
    EXPECT_EQ(Take(), (Calls{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "C#2.Awake",
                             "C#2.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Calls{"P.OnDisable", "C.OnDisable", "C#2.OnDisable"}));
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"P.OnEnable", "C.OnEnable", "C#2.OnEnable"})) << "Awake runs once";

    // Each pass goes over the whole hierarchy before the next begins: three Starts, three Updates,
    // three LateUpdates. No FixedUpdate appears because the frame has no time in it.
    Frame();
    EXPECT_EQ(Take(), (Calls{"P.Start", "C.Start", "C#2.Start", "P.Update", "C.Update",
                             "C#2.Update", "P.LateUpdate", "C.LateUpdate", "C#2.LateUpdate"}));
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndWaitsWhileDisabledOrInactive) {
    auto& a = world.CreateObject("A");
    // The object is active, so Awake and OnEnable run inside AddComponent, and switching the
    // component off afterwards adds an OnDisable.
    auto* probe = a.AddComponent<LifeProbe>();
    probe->SetEnabled(false);
    auto& b = world.CreateObject("B");
    b.AddComponent<LifeProbe>();
    // A is held back by its component's own switch, B by its object's. Both must delay Start in
    // the same way.
    b.SetActive(false);
    EXPECT_EQ(Take(), (Calls{"A.Awake", "A.OnEnable", "A.OnDisable", "B.Awake", "B.OnEnable",
                             "B.OnDisable"}));
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty()) << "no Start while disabled or inactive";

    probe->SetEnabled(true);
    b.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"A.OnEnable", "B.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate",
                             "B.LateUpdate"}));

    // Both switches are turned off and on again after Start has run: OnDisable and OnEnable
    // repeat, Start does not.
    probe->SetEnabled(false);
    probe->SetEnabled(true);
    b.SetActive(false);
    b.SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnEnable", "B.OnDisable", "B.OnEnable", "A.Update",
                             "B.Update", "A.LateUpdate", "B.LateUpdate"}))
        << "Start runs once";
}

TEST_F(Lifecycle, DisabledBeforeWakingGetsAwakeButNoEnable) {
    auto& go = world.CreateObject("A");
    go.SetActive(false);
    // Awake asks only that the object be active, OnEnable that the component be enabled as well.
    // With the component off, the frame that follows adds neither Start nor Update.
    go.AddComponent<LifeProbe>()->SetEnabled(false);
    go.SetActive(true);
    Frame();
    EXPECT_EQ(Take(), (Calls{"A.Awake"}));
}

TEST_F(Lifecycle, BehaviourAddedDuringUpdateStartsNextFrame) {
    auto* spawner = world.CreateObject("S").AddComponent<LifeProbe>();
    Frame();
    Take();
    bool spawned = false;
    spawner->onUpdate = [&] {
        // The exchange returns the old value: false the first time, so one object is spawned, and
        // true in each later frame.
        if (std::exchange(spawned, true)) return;
        world.CreateObject("N").AddComponent<LifeProbe>();
    };
    Frame();
    // N wakes inside the AddComponent call, in the middle of S.Update. The Start pass of this
    // frame is already over, so N gets no Update and no LateUpdate either: a behaviour that has
    // not started is left out of the passes.
    EXPECT_EQ(Take(), (Calls{"S.Update", "N.Awake", "N.OnEnable", "S.LateUpdate"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"N.Start", "S.Update", "N.Update", "S.LateUpdate", "N.LateUpdate"}));
}

// The passes visit only active, enabled behaviours, yet in the order of a walk of the whole
// hierarchy: one enabled during a pass runs in that pass when the pass has not reached it yet.
TEST_F(Lifecycle, PassesTakeInWhatIsEnabledOnTheWayInHierarchyOrder) {
    std::vector<LifeProbe*> probes;
    for (const char* name : {"A", "B", "C", "D", "E"})
        probes.push_back(world.CreateObject(name).AddComponent<LifeProbe>());
    auto& e = *world.FindByPath("E");
    e.AddComponent<UpdateOnly>();
    // Lets every probe start now, so that no Start shows up in the lists below, even for those
    // switched off and on again.
    Frame();
    // B is switched off as a component, D as a whole object; the passes must leave out both.
    probes[1]->SetEnabled(false);
    probes[3]->gameObject().SetActive(false);
    Take();
    Frame();
    EXPECT_EQ(Take(), (Calls{"A.Update", "C.Update", "E.Update", "E.only", "A.LateUpdate",
                             "C.LateUpdate", "E.LateUpdate"}));

    // C turns B (passed) and D (ahead) back on and A (passed) off, and E (ahead) off and on.
    probes[2]->onUpdate = [&] {
        probes[2]->onUpdate = nullptr;
        probes[1]->SetEnabled(true);
        probes[3]->gameObject().SetActive(true);
        probes[0]->SetEnabled(false);
        e.SetActive(false);
        e.SetActive(true);
    };
    Frame();
    // B comes back after its place in the Update pass, so it misses Update but is there for
    // LateUpdate. D comes back ahead of that place and gets both. A had its Update and loses
    // LateUpdate. E, off and on again, is updated once, not twice and not skipped.
    EXPECT_EQ(Take(), (Calls{"A.Update", "C.Update", "B.OnEnable", "D.OnEnable", "A.OnDisable",
                             "E.OnDisable", "E.OnEnable", "D.Update", "E.Update", "E.only",
                             "B.LateUpdate", "C.LateUpdate", "D.LateUpdate", "E.LateUpdate"}));

    // Moved in the hierarchy while running: the next frame follows the new order.
    probes[0]->SetEnabled(true);
    // B was second among the roots; as a child of E it is now visited after E's own components,
    // hence last.
    probes[1]->transform().SetParent(&e.transform());
    Take();
    // One fixed step of 0.02 s. The frames before had no time in them, so nothing is left over to
    // add a second step.
    world.Step(0.02);
    // All three passes must follow the new order A, C, D, E, B. If one of them kept an order of
    // its own, B would still stand second there.
    EXPECT_EQ(Take(), (Calls{"A.FixedUpdate", "C.FixedUpdate", "D.FixedUpdate", "E.FixedUpdate",
                             "B.FixedUpdate", "A.Update", "C.Update", "D.Update", "E.Update",
                             "E.only", "B.Update", "A.LateUpdate", "C.LateUpdate", "D.LateUpdate",
                             "E.LateUpdate", "B.LateUpdate"}));
}

TEST(FrameHooks, ComeFromTheClassAndItsBases) {
    // LifeProbe overrides FixedUpdate, Update and LateUpdate, so its mask holds every frame hook.
    EXPECT_EQ(LifeProbe::StaticType().frameHooks, dovo::kAllFrameHooks);
    EXPECT_EQ(LifeProbe2::StaticType().frameHooks, dovo::kAllFrameHooks) << "inherited";
    EXPECT_EQ(UpdateOnly::StaticType().frameHooks, dovo::kUpdateHook);
    // Awake, OnEnable and OnDestroy do not count: the mask covers only what the frame calls, and a
    // class without frame hooks has 0.
    EXPECT_EQ(LoneManager::StaticType().frameHooks, 0u);
    EXPECT_EQ(dovo::Transform::StaticType().frameHooks, 0u) << "not a behaviour";
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameDestroyImmediateDoesNot) {
    auto* a = world.CreateObject("A").AddComponent<LifeProbe>();
    auto& b = world.CreateObject("B");
    b.AddComponent<LifeProbe>();
    auto& c = world.CreateObject("C");
    c.AddComponent<LifeProbe>();
    // Refs rather than plain pointers, because they can be asked after the objects have been
    // destroyed.
    dovo::Ref<dovo::GameObject> refB(&b), refC(&c);
    Frame();
    Take();
    a->onUpdate = [&] {
        // The hook runs in the next frame too, when b and c no longer exist; without this check it
        // would use dangling references.
        if (!refB) return;
        world.Destroy(b);
        world.DestroyImmediate(c);
        EXPECT_TRUE(refB) << "Destroy waits for the end of the frame";
        EXPECT_FALSE(refC) << "DestroyImmediate reads absent on return";
    };
    Frame();
    // C's two hooks stand inside A.Update, where DestroyImmediate was called, and C, which comes
    // after A, gets no Update. B goes through the rest of the frame as usual and gets its
    // OnDisable and OnDestroy after the last LateUpdate.
    EXPECT_EQ(Take(), (Calls{"A.Update", "C.OnDisable", "C.OnDestroy", "B.Update", "A.LateUpdate",
                             "B.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(refB);
    Frame();
    EXPECT_EQ(Take(), (Calls{"A.Update", "A.LateUpdate"}));
}

TEST_F(Lifecycle, OnDestroyRunsOnlyAfterAwake) {
    // The rule must hold on both ways out: at once, and at the end of the frame.
    for (bool immediate : {false, true}) {
        auto& go = world.CreateObject("Asleep");
        go.SetActive(false);
        dovo::Ref<LifeProbe> probe(go.AddComponent<LifeProbe>());
        if (immediate)
            world.DestroyImmediate(go);
        else
            world.Destroy(go);
        Frame();
        EXPECT_TRUE(Take().empty()) << "immediate " << immediate;
        // IsDestroyed tells a Ref whose target has gone from one that was never set. It shows that
        // the component was destroyed even though no hook ran.
        EXPECT_TRUE(probe.IsDestroyed()) << "immediate " << immediate;
    }
}

TEST_F(Lifecycle, ChildrenGoWithTheirParentDisabledParentFirstDestroyedChildFirst) {
    auto& p = world.CreateObject("P");
    auto& c = world.CreateObject("C", &p.transform());
    auto& g = world.CreateObject("G", &c.transform());
    for (auto* go : {&p, &c, &g}) go->AddComponent<LifeProbe>();
    dovo::Ref<dovo::GameObject> refC(&c);
    dovo::Ref<LifeProbe> probeG(g.GetComponent<LifeProbe>());
    Frame();
    Take();
    world.Destroy(p);
    Frame();
    // The two walks go opposite ways: OnDisable for P, C, G, and only after all of them OnDestroy
    // for G, C, P. So a child can still reach its parent in its OnDestroy.
    EXPECT_EQ(Take(), (Calls{"P.Update", "C.Update", "G.Update", "P.LateUpdate", "C.LateUpdate",
                             "G.LateUpdate", "P.OnDisable", "C.OnDisable", "G.OnDisable",
                             "G.OnDestroy", "C.OnDestroy", "P.OnDestroy"}));
    EXPECT_FALSE(refC);
    EXPECT_FALSE(probeG);
    // The count must come back to zero for the whole tree, though only P was passed to Destroy.
    EXPECT_EQ(world.objectCount(), 0u);
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(Lifecycle, ComponentDestroyedAloneLeavesItsObjectAndTheOthers) {
    auto& go = world.CreateObject("A");
    auto* first = go.AddComponent<LifeProbe>();
    auto* second = go.AddComponent<LifeProbe2>();
    dovo::Ref<dovo::GameObject> object(&go);
    Frame();
    Take();

    // Given a component instead of an object, Destroy takes away that component alone. It waits
    // for the end of the frame just the same, so A#2 still has its Update and LateUpdate.
    world.Destroy(*second);
    Frame();
    EXPECT_EQ(Take(), (Calls{"A.Update", "A#2.Update", "A.LateUpdate", "A#2.LateUpdate",
                             "A#2.OnDisable", "A#2.OnDestroy"}));
    EXPECT_EQ(go.GetComponent<LifeProbe2>(), nullptr);
    Frame();
    EXPECT_EQ(Take(), (Calls{"A.Update", "A.LateUpdate"}));

    // At once, from inside its own Update; the frames after must not touch the freed component.
    first->onUpdate = [&] { world.DestroyImmediate(*first); };
    Frame();
    // OnDisable and OnDestroy run inside the Update that asked for it, and the LateUpdate of the
    // same frame is already left out.
    EXPECT_EQ(Take(), (Calls{"A.Update", "A.OnDisable", "A.OnDestroy"}));
    Frame();
    Frame();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(object);
    // The transform counts as a component, so an object with nothing else on it has a size of 1.
    EXPECT_EQ(go.components().size(), 1u) << "only the transform is left";
}

TEST_F(Lifecycle, ComponentDestroyedAtOnceBetweenFramesIsNeverCalledAgain) {
    auto& go = world.CreateObject("A");
    auto* probe = go.AddComponent<LifeProbe>();
    go.AddComponent<LifeProbe2>();
    Frame();
    Take();
    // The probe has already taken part in a frame, so whatever the passes keep about it has to be
    // dropped here. It stands first on its object, which also shows that the component after it is
    // neither skipped nor called twice.
    world.DestroyImmediate(*probe);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(Take(), (Calls{"A.OnDisable", "A.OnDestroy", "A#2.Update", "A#2.LateUpdate",
                             "A#2.Update", "A#2.LateUpdate", "A#2.Update", "A#2.LateUpdate"}));
}

TEST_F(Lifecycle, TransformGoesOnlyWithItsObject) {
    dovo::Log::Get().SetEcho(false);
    // The log is shared by the whole process. Emptying it here makes the count at the end cover
    // only this test.
    dovo::Log::Get().TakeCaptured();
    auto& go = world.CreateObject("A");
    // Both requests are refused, each with one line in the log, which is where the 2 below comes
    // from. The frame after them gives the delayed one the chance to run if it had been accepted.
    world.Destroy(go.transform());
    world.DestroyImmediate(go.transform());
    Frame();
    EXPECT_TRUE(go.transform().IsAlive());
    EXPECT_EQ(dovo::Log::Get().TakeCaptured().size(), 2u);
}

TEST_F(Lifecycle, SceneLoadKeepsOnlyTheTreesMarkedToSurvive) {
    auto& keep = world.CreateObject("Keep");
    auto& keepChild = world.CreateObject("KeepChild", &keep.transform());
    keepChild.AddComponent<LifeProbe>();
    world.DontDestroyOnLoad(keepChild);  // marks the whole tree, from its root
    auto& drop = world.CreateObject("Drop");
    drop.AddComponent<LifeProbe>();
    dovo::Ref<dovo::GameObject> keepRef(&keep), dropRef(&drop);
    Frame();
    Take();

    // Only one request is kept. The call of this one must never show up in the list.
    world.RequestSceneLoad([&] { Record("ignored: a later request wins"); });
    world.RequestSceneLoad([&] {
        Record("load");
        world.CreateObject("Fresh").AddComponent<LifeProbe>();
    });
    EXPECT_TRUE(world.sceneLoadPending());
    EXPECT_TRUE(dropRef) << "the load waits for the end of the frame";
    Frame();
    // The frame runs to its end with the old scene. Then Drop is destroyed, and only after that is
    // the load function called, so the new scene never shares the world with the old one. Fresh
    // wakes inside that function and starts in the next frame.
    EXPECT_EQ(Take(),
              (Calls{"KeepChild.Update", "Drop.Update", "KeepChild.LateUpdate", "Drop.LateUpdate",
                     "Drop.OnDisable", "Drop.OnDestroy", "load", "Fresh.Awake", "Fresh.OnEnable"}));
    EXPECT_FALSE(world.sceneLoadPending());
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(dropRef);
    EXPECT_TRUE(keep.survivesLoads());
    EXPECT_TRUE(keepChild.survivesLoads());

    Frame();
    EXPECT_EQ(Take(), (Calls{"Fresh.Start", "KeepChild.Update", "Fresh.Update",
                             "KeepChild.LateUpdate", "Fresh.LateUpdate"}));

    // Called directly, it acts at once, without a frame and without a load function. Fresh goes
    // because it was never marked; the mark on Keep still holds after the earlier load.
    world.UnloadScene();
    EXPECT_EQ(Take(), (Calls{"Fresh.OnDisable", "Fresh.OnDestroy"}));
    EXPECT_TRUE(keepRef);
    // ASSERT rather than EXPECT: on an empty list the test stops here instead of reading
    // roots()[0].
    ASSERT_EQ(world.roots().size(), 1u);
    EXPECT_EQ(world.roots()[0], &keep);
}

TEST_F(Lifecycle, AStartThatUnloadsTheSceneLeavesTheOtherSurvivorsToStart) {
    world.CreateObject("Dropped").AddComponent<LifeProbe>();
    auto& unloader = world.CreateObject("Unloader");
    // The unload happens while the Start pass is under way and removes Dropped, which stands
    // before Unloader. A pass that went on by position alone would then skip Later.
    unloader.AddComponent<LifeProbe>()->onStart = [&] { world.UnloadScene(); };
    auto& later = world.CreateObject("Later");
    later.AddComponent<LifeProbe>();
    world.DontDestroyOnLoad(unloader);
    world.DontDestroyOnLoad(later);
    Take();
    Frame();
    // Later still starts in this same frame and gets its Update. Dropped goes in the middle of the
    // Start pass, since UnloadScene does not wait for the end of the frame.
    EXPECT_EQ(Take(), (Calls{"Dropped.Start", "Unloader.Start", "Dropped.OnDisable",
                             "Dropped.OnDestroy", "Later.Start", "Unloader.Update", "Later.Update",
                             "Unloader.LateUpdate", "Later.LateUpdate"}));
}

TEST_F(Lifecycle, DestroysRequestedWhileDestroyingRunAtTheSameEndOfFrame) {
    auto& first = world.CreateObject("First");
    auto& second = world.CreateObject("Second");
    auto& third = world.CreateObject("Third");
    auto* firstProbe = first.AddComponent<LifeProbe>();
    auto* secondProbe = second.AddComponent<LifeProbe>();
    auto* thirdProbe = third.AddComponent<LifeProbe>();
    // A chain of three: destroying First asks for the second component, whose OnDestroy asks for
    // the third object. The end of the frame has to go on until no request is left; a single pass
    // over the requests it began with would leave Second and Third for later frames.
    firstProbe->onDestroy = [&] { world.Destroy(*secondProbe); };
    secondProbe->onDestroy = [&] { world.Destroy(third); };
    Frame();
    Take();
    dovo::Ref<LifeProbe> thirdRef(thirdProbe);
    world.Destroy(first);
    Frame();
    // Each request is carried out in full before the one it caused, so every OnDisable is followed
    // by its own OnDestroy.
    EXPECT_EQ(Take(), (Calls{"First.Update", "Second.Update", "Third.Update", "First.LateUpdate",
                             "Second.LateUpdate", "Third.LateUpdate", "First.OnDisable",
                             "First.OnDestroy", "Second.OnDisable", "Second.OnDestroy",
                             "Third.OnDisable", "Third.OnDestroy"}));
    EXPECT_FALSE(thirdRef);
}

TEST_F(Lifecycle, ASecondManagerDestroysItsObjectAtOnceWhenItWakes) {
    auto& first = world.CreateObject("First");
    first.AddComponent<LoneManager>();
    auto& second = world.CreateObject("Second");
    // Built while inactive, so that the second manager, the probe after it and the child are all
    // in place before the first Awake.
    second.SetActive(false);
    second.AddComponent<LoneManager>();
    second.AddComponent<LifeProbe>();
    world.CreateObject("Child", &second.transform()).AddComponent<LifeProbe>();
    dovo::Ref<dovo::GameObject> secondRef(&second);
    EXPECT_EQ(Take(), (Calls{"First.manager enabled"}));

    // The object is destroyed by its own first component while the call that wakes it is still
    // walking over it; the walk has to notice and stop.
    second.SetActive(true);
    // The manager's own Awake had begun, so it gets OnDestroy. The probe and the child had not
    // woken and leave no trace.
    EXPECT_EQ(Take(), (Calls{"Second.second: destroys itself", "Second.manager destroyed"}))
        << "nothing after it on the object, nor its children, wakes";
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(LoneManager::Instance.Get(), first.GetComponent<LoneManager>());

    // An empty load function is enough: the unload that comes with the load is what is tested
    // here.
    world.RequestSceneLoad([] {});
    Frame();
    EXPECT_TRUE(LoneManager::Instance) << "the first survives the load";
    world.DestroyImmediate(first);
    EXPECT_FALSE(LoneManager::Instance) << "present means set and not destroyed";
    EXPECT_TRUE(LoneManager::Instance.IsDestroyed());
    // Back to never set, so that nothing of this test is left in the static.
    LoneManager::Instance.Reset();
}

TEST_F(Lifecycle, UnloadKeepsTheTreeTheLoaderIsBuilding) {
    // The loader builds the new scene first, then unloads the old one and places the new.
    world.CreateObject("OldScene").AddComponent<LifeProbe>();
    Take();
    // A detached object lies outside the active hierarchy, so components added to it or to its
    // children do not wake until Place is called.
    auto& root = world.CreateDetached("HalfBuilt");
    world.CreateObject("Child", &root.transform()).AddComponent<LifeProbe>();
    EXPECT_TRUE(calls.empty()) << "a detached tree does not wake";
    dovo::Ref<dovo::GameObject> ref(&root);
    world.UnloadScene();
    EXPECT_EQ(Take(), (Calls{"OldScene.OnDisable", "OldScene.OnDestroy"}));
    // ASSERT, because Place must not be given a root that the unload has destroyed.
    ASSERT_TRUE(ref);
    // A null parent puts the tree at the top level. HalfBuilt itself carries no probe, so only the
    // child is heard.
    world.Place(root, nullptr);
    EXPECT_EQ(Take(), (Calls{"Child.Awake", "Child.OnEnable"}));
}

TEST_F(Lifecycle, PlacingADetachedTreeWakesItWhole) {
    auto& root = world.CreateDetached("R");
    root.AddComponent<LifeProbe>();
    world.CreateObject("C", &root.transform()).AddComponent<LifeProbe>();
    EXPECT_TRUE(calls.empty());
    world.Place(root, nullptr);
    EXPECT_EQ(Take(), (Calls{"R.Awake", "R.OnEnable", "C.Awake", "C.OnEnable"}));
    // After Place the tree can be found by its path from the top level, and the child is still the
    // same object.
    EXPECT_EQ(world.FindByPath("R/C"), &root.transform().GetChild(0)->gameObject());
}

TEST_F(Lifecycle, WorldTornDownWithADetachedTreeStillBuilding) {
    auto inner = std::make_unique<dovo::World>();
    auto& root = inner->CreateDetached("HalfBuilt");
    inner->CreateObject("Child", &root.transform());
    // Two trees that were never placed, one with a child and one without. No EXPECT follows: a
    // failure would show as a crash, or as a report when the tests run under a leak checker.
    inner->CreateDetached("Another");
    inner.reset();  // must neither crash nor leak
}

// ----- subsystems -------------------------------------------------------------------------------

// A service that says when it goes.
template <int N>
class NamedService : public dovo::Subsystem {
public:
    // The number tells the services apart, and each N makes a class of its own, so they can be
    // looked up separately by type.
    ~NamedService() override { Record("service " + std::to_string(N) + " goes"); }
};

TEST_F(Lifecycle, SubsystemsAreFoundByTheirClassAndGoAfterEveryObjectTheLastFirst) {
    // A world of its own, so that it can be torn down while the list is still recording; the
    // fixture's world goes after recording has stopped.
    auto inner = std::make_unique<dovo::World>();
    EXPECT_EQ(inner->GetSubsystem<NamedService<1>>(), nullptr);
    // The pointer is passed as a temporary and not kept here, so that no reference of the test's
    // puts off the destructor this test listens for.
    auto& one = inner->AddSubsystem(std::make_shared<NamedService<1>>());
    auto& two = inner->GetOrAddSubsystem<NamedService<2>>();
    EXPECT_EQ(&inner->GetOrAddSubsystem<NamedService<2>>(), &two) << "made once";
    inner->AddSubsystem(std::make_shared<NamedService<1>>());  // a second of a class
    EXPECT_EQ(inner->GetSubsystem<NamedService<1>>(), &one) << "the first is the one found";
    EXPECT_EQ(inner->GetSubsystem<NamedService<2>>(), &two);
    EXPECT_EQ(inner->subsystems().size(), 3u) << "the second still takes part in the frame";
    inner->CreateObject("Object").AddComponent<LifeProbe>();
    Take();
    inner.reset();
    // The object goes first, so its last hooks can still use the services. Then they go in reverse
    // order of adding: the second NamedService<1>, NamedService<2>, and last the first
    // NamedService<1>.
    EXPECT_EQ(Take(), (Calls{"Object.OnDisable", "Object.OnDestroy", "service 1 goes",
                             "service 2 goes", "service 1 goes"}));
}

// ----- one frame against the order written at the top of world.h ---------------------------

TEST_F(Lifecycle, OneFrameRunsItsStepsInTheWrittenOrder) {
    world.AddSubsystem(std::make_shared<RecordingSubsystem>());
    auto& old = world.CreateObject("Old");
    auto* oldProbe = old.AddComponent<LifeProbe>();
    auto& doomed = world.CreateObject("Doomed");
    doomed.AddComponent<LifeProbe>();
    world.Step(0.02);  // Old and Doomed start; the first fixed step runs before they do
    world.DontDestroyOnLoad(old);
    // Created after the setup frame, so that its Start falls into the frame under test.
    world.CreateObject("New").AddComponent<LifeProbe>();
    // Without this mark the load at the end of the frame would destroy New as well and add its
    // OnDisable and OnDestroy to step 8.
    world.DontDestroyOnLoad(*world.FindByPath("New"));
    // Due after 0.01 s, less than the 0.02 s of the next step, so it fires in that frame.
    oldProbe->Invoke("Ping", 0.01f);
    oldProbe->StartCoroutine(oldProbe->NextFrameThenRecord());
    world.mainThread().Post([] { Record("queue"); });
    world.Destroy(doomed);
    world.RequestSceneLoad([] { Record("load"); });
    // Drops the calls of the setup, among them those of the first step and New's waking.
    Take();

    world.Step(0.02);  // exactly one fixed step
    // One row for each numbered step of the frame. New has no FixedUpdate in row 3 because it
    // starts only in row 4. In row 7 the subsystems' Animate comes before every LateUpdate, and in
    // row 8 the requested destroy runs before the scene load.
    const Calls steps[] = {
        {"queue", "Poll"},                                                     // 2
        {"Old.FixedUpdate", "Doomed.FixedUpdate", "FixedStep"},                // 3
        {"New.Start"},                                                         // 4
        {"Old.Update", "Doomed.Update", "New.Update"},                         // 5
        {"Old.Ping", "Old.routine"},                                           // 6
        {"Animate", "Old.LateUpdate", "Doomed.LateUpdate", "New.LateUpdate"},  // 7
        {"Doomed.OnDisable", "Doomed.OnDestroy", "load", "AfterDestroys"},     // 8
    };
    Calls expected;
    // The rows are joined into one list, so the order between steps is checked as strictly as the
    // order within each.
    for (const Calls& step : steps) expected.insert(expected.end(), step.begin(), step.end());
    EXPECT_EQ(Take(), expected);
}

// ----- clocks and fixed steps ------------------------------------------------------------------

class FixedCounter : public dovo::Subsystem {
public:
    // Within a fixed step world.time().deltaTime reads the length of the step, not that of the
    // frame, so code that uses it works in either place. The same value comes in as dt.
    void FixedStep(dovo::World& world, double dt) override {
        ++steps;
        EXPECT_DOUBLE_EQ(dt, 0.02);
        EXPECT_DOUBLE_EQ(world.time().deltaTime, 0.02);
        EXPECT_TRUE(world.time().inFixedStep);
    }
    int steps = 0;
};

// One row of the clock test: run this many frames of realDelta seconds at this scale, then compare
// the fixed steps and the game time with the last two fields.
struct ClockCase {
    const char* what;
    double timeScale;
    double realDelta;
    int frames;
    int fixedSteps;
    double gameTime;
};

TEST(FrameClock, FixedStepsFollowGameTime) {
    // In the first row a frame of 0.25 s holds 12.5 steps of 0.02 s; the half left over must be
    // carried on for four frames to give 50. At scale 0.001 a frame adds 0.00025 s: 79 frames make
    // 0.01975 s, still short of a step, and 80 make 0.02 s, exactly one. In the last row 1 s is
    // cut to 1/3 s, which holds 16 whole steps.
    const ClockCase cases[] = {
        {"one second at scale 1", 1, 0.25, 4, 50, 1.0},
        {"scale 0 stops the fixed steps", 0, 0.25, 40, 0, 0},
        {"scale 0.001, a frame short of 20 s real", 0.001, 0.25, 79, 0, 0.01975},
        {"scale 0.001, 20 s real", 0.001, 0.25, 80, 1, 0.02},
        {"scale 0.001, 40 s real", 0.001, 0.25, 160, 2, 0.04},
        {"a 1 s stall is capped at maximumDeltaTime", 1, 1.0, 1, 16, 1.0 / 3},
    };
    for (const auto& c : cases) {
        // A new world for each row, so that no time left over from one row counts in the next.
        dovo::World world;
        auto counter = std::make_shared<FixedCounter>();
        world.AddSubsystem(counter);
        world.time().timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) world.Step(c.realDelta);
        EXPECT_EQ(counter->steps, c.fixedSteps) << c.what;
        EXPECT_NEAR(world.time().time, c.gameTime, 1e-9) << c.what;
        // Real time is neither scaled nor capped: in the stall row it reads 1 s while game time
        // reads 1/3 s.
        EXPECT_DOUBLE_EQ(world.time().realtimeSinceStartup, c.frames * c.realDelta) << c.what;
        EXPECT_DOUBLE_EQ(world.time().unscaledDeltaTime, c.realDelta) << c.what;
        // The scale is applied first and the cap of 1/3 s after it.
        EXPECT_NEAR(world.time().deltaTime, std::min(c.realDelta * c.timeScale, 1.0 / 3), 1e-12)
            << c.what << ": outside the fixed steps deltaTime is the frame's game delta";
        EXPECT_FALSE(world.time().inFixedStep) << c.what;
    }
}

}  // namespace
