// Timed routines: every wait kind, stopping, and the ways a routine ends with its objects.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

// Sets a flag when a routine's frame is destroyed, to show it was freed and not leaked.
struct FrameGuard {
    bool* freed;
    // Works as a local variable of a routine: it is destroyed when the routine's frame is, even if
    // the routine never gets past its wait.
    ~FrameGuard() { *freed = true; }
};

// A completion that the test finishes by hand, by setting done.
class Flagged : public dovo::Completion {
public:
    bool IsDone() const override { return done; }
    bool done = false;
};

// Holds the routines under test and the traces they leave. A test may start a routine on the
// component it belongs to or on another one, since what StartCoroutine takes is separate from
// where it is called.
class RoutineHost : public dovo::Behaviour {
    DOVO_COMPONENT(RoutineHost)
    std::vector<std::string> notes;
    std::function<void()> onUpdate;
    // Set by the test from what StartCoroutine returns; StopSelf reads it one frame later.
    dovo::RoutineHandle self;
    bool flag = false;
    int conditionTests = 0;
    int frames = 0;

    // Notes its start before the wait, so a test can see that the first part runs inside
    // StartCoroutine.
    dovo::Routine WaitGame(double seconds) {
        notes.push_back("game:start");
        co_await dovo::WaitForSeconds(seconds);
        notes.push_back("game:end");
    }
    dovo::Routine WaitReal(double seconds) {
        co_await dovo::WaitForSecondsRealtime(seconds);
        notes.push_back("real:end");
    }
    dovo::Routine WaitFlag() {
        // The condition reads the component's members through this, so it may be tested only while
        // the component exists. It counts its own calls to show how often the wait looks.
        co_await dovo::WaitUntil{[this] {
            ++conditionTests;
            return flag;
        }};
        notes.push_back("flag");
    }
    dovo::Routine CountFrames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await dovo::NextFrame();
            ++frames;
        }
    }
    // Counts into `count`, which outlives this component.
    dovo::Routine Forever(bool* freed, int* count) {
        // The guard lives in the routine's frame, and the loop has no end, so freed turns true
        // only when the routine is ended from outside.
        FrameGuard guard{freed};
        for (;;) {
            co_await dovo::NextFrame();
            ++*count;
        }
    }
    // Takes the pointer by value, so the routine itself shares ownership of the completion while
    // it waits.
    dovo::Routine WaitCompletion(std::shared_ptr<const dovo::Completion> completion) {
        co_await dovo::WaitFor{std::move(completion)};
        notes.push_back("completed");
    }
    dovo::Routine Join(dovo::RoutineHandle other) {
        co_await other;
        notes.push_back("joined");
    }
    // Waits a frame first, because self is not set until StartCoroutine has returned. The stop is
    // then asked for by the routine that is running, and the last note must never appear.
    dovo::Routine StopSelf() {
        co_await dovo::NextFrame();
        notes.push_back("stopping");
        StopCoroutine(self);
        co_await dovo::NextFrame();
        notes.push_back("after the stop");
    }
    dovo::Routine Throw(bool atOnce) {
        // The co_await below makes the whole function a coroutine, so this error too is raised
        // inside the routine and does not come out of the call that creates it.
        if (atOnce) throw std::runtime_error("boom at once");
        co_await dovo::NextFrame();
        throw std::runtime_error("boom");
    }
    dovo::Routine ThrowingCondition() {
        // Here the error comes from the test of the wait, while the routine itself is suspended.
        co_await dovo::WaitUntil{[]() -> bool { throw std::runtime_error("bad test"); }};
        notes.push_back("never");
    }
    dovo::Routine Unload() {
        co_await dovo::NextFrame();
        world().UnloadScene();
        notes.push_back("unloaded");
    }

protected:
    void Update() override {
        // The function is moved out of the member before it is called, so it runs in one Update
        // only and may set a new one meanwhile.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

}  // namespace

DOVO_REFLECT(RoutineHost, type) { type.Base<dovo::Behaviour>(); }

namespace {

using Notes = std::vector<std::string>;

class Routines : public ::testing::Test {
protected:
    // The log is shared by the process: this drops lines left by earlier tests, so that the error
    // tests can compare the whole capture.
    Routines() {
        dovo::Log::Get().SetEcho(false);
        dovo::Log::Get().TakeCaptured();
    }
    RoutineHost& NewHost(const char* name = "Host") {
        return *world.CreateObject(name).AddComponent<RoutineHost>();
    }
    // A quarter second is exact in binary, so waits end on a known frame.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Step(0.25);
    }

    dovo::World world;
};

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
    auto& host = NewHost();
    const auto handle = host.StartCoroutine(host.WaitGame(1));
    EXPECT_EQ(host.notes, (Notes{"game:start"}));
    EXPECT_TRUE(handle.IsRunning());
}

TEST_F(Routines, GameSecondsStopWithTheTimeScaleRealSecondsGoOn) {
    auto& host = NewHost();
    host.StartCoroutine(host.WaitGame(1));
    host.StartCoroutine(host.WaitReal(1));
    // Drops the start note, leaving only the ends of the waits to compare.
    host.notes.clear();
    world.time().timeScale = 0;
    // Three frames are 0.75 s of real time; the fourth makes it 1 s.
    Frame(3);
    EXPECT_TRUE(host.notes.empty());
    Frame();
    EXPECT_EQ(host.notes, (Notes{"real:end"})) << "1 s of real time has passed";
    Frame(8);
    EXPECT_EQ(host.notes, (Notes{"real:end"})) << "game time stands still";
    world.time().timeScale = 1;
    // The game wait has used up nothing so far, so it needs its full four frames from here.
    Frame(3);
    EXPECT_EQ(host.notes, (Notes{"real:end"}));
    Frame();
    EXPECT_EQ(host.notes, (Notes{"real:end", "game:end"}));
}

TEST_F(Routines, WaitsOfWholeFramesAtSixtyFramesASecondEndOnThatFrame) {
    // 1/60 is not exact in binary: the summed clock of 120 frames reads a hair under 2 s.
    auto& host = NewHost();
    for (int i = 0; i < 7; ++i) world.Step(1.0 / 60);  // any starting point
    host.StartCoroutine(host.WaitReal(2));
    // As a float, 0.05 is a hair more than three frames of 1/60 s, and the wait must still end on
    // the third. A plain comparison of the clock with the end time could make it a frame late.
    host.StartCoroutine(host.WaitGame(0.05f));
    host.notes.clear();
    for (int i = 0; i < 2; ++i) world.Step(1.0 / 60);
    EXPECT_TRUE(host.notes.empty());
    world.Step(1.0 / 60);
    EXPECT_EQ(host.notes, (Notes{"game:end"})) << "0.05 s is three frames";
    // Frames 4 to 119 of the wait. The real wait must still be open after them and end on the
    // 120th.
    for (int i = 3; i < 119; ++i) world.Step(1.0 / 60);
    EXPECT_EQ(host.notes, (Notes{"game:end"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(host.notes, (Notes{"game:end", "real:end"})) << "2 s is 120 frames";
}

TEST_F(Routines, ConditionIsTestedOnceAFrameFromTheNextFrameOn) {
    auto& host = NewHost();
    host.StartCoroutine(host.WaitFlag());
    EXPECT_EQ(host.conditionTests, 0);
    Frame(5);
    EXPECT_EQ(host.conditionTests, 5);
    host.flag = true;
    Frame();
    EXPECT_EQ(host.notes, (Notes{"flag"}));
    // Five failed tests and one that passed make six; once the wait is over the condition is not
    // tested again.
    Frame(3);
    EXPECT_EQ(host.conditionTests, 6);
}

TEST_F(Routines, NextFrameResumesOnceEveryFrame) {
    auto& host = NewHost();
    const auto handle = host.StartCoroutine(host.CountFrames(3));
    for (int expected = 1; expected <= 3; ++expected) {
        Frame();
        EXPECT_EQ(host.frames, expected);
    }
    // The third resume also leaves the loop, so the routine has ended within that same frame.
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Routines, AWaitBegunDuringAFrameIsNotOverInThatFrame) {
    auto& host = NewHost();
    Frame();  // host starts, so its Update runs from now on
    dovo::RoutineHandle frames, condition;
    // Routines resume after the Updates of a frame, so these two begin just before that step. They
    // must be passed over until the next frame.
    host.onUpdate = [&] {
        frames = host.StartCoroutine(host.CountFrames(2));
        condition = host.StartCoroutine(host.WaitFlag());
    };
    // Already true, so a test made too early would end the wait at once and be noticed.
    host.flag = true;
    Frame();
    EXPECT_EQ(host.frames, 0) << "NextFrame waits for the next frame";
    EXPECT_EQ(host.conditionTests, 0) << "the first test is in the next frame";
    Frame();
    EXPECT_EQ(host.frames, 1);
    EXPECT_EQ(host.notes, (Notes{"flag"}));
    Frame();
    EXPECT_EQ(host.frames, 2);
    EXPECT_FALSE(frames.IsRunning());
}

TEST_F(Routines, CompletionWaitsUntilDoneAndADoneOneDoesNotWait) {
    auto& host = NewHost();
    auto pending = std::make_shared<Flagged>();
    host.StartCoroutine(host.WaitCompletion(pending));
    Frame(3);
    EXPECT_TRUE(host.notes.empty());
    pending->done = true;
    Frame();
    EXPECT_EQ(host.notes, (Notes{"completed"}));

    auto done = std::make_shared<Flagged>();
    done->done = true;
    // The routine does not suspend for a completion that is already done: its note is there when
    // StartCoroutine returns, with no frame between.
    host.StartCoroutine(host.WaitCompletion(done));
    EXPECT_EQ(host.notes, (Notes{"completed", "completed"})) << "no wait for a done completion";
}

TEST_F(Routines, AwaitingAHandleWaitsUntilThatRoutineEnds) {
    auto& host = NewHost();
    const auto inner = host.StartCoroutine(host.WaitGame(1));
    host.StartCoroutine(host.Join(inner));
    Frame(3);
    EXPECT_EQ(host.notes, (Notes{"game:start"}));
    // The fourth frame ends the inner wait, and the routine joined to it goes on in the same
    // frame.
    Frame();
    EXPECT_EQ(host.notes, (Notes{"game:start", "game:end", "joined"}));

    host.notes.clear();
    const auto stopped = host.StartCoroutine(host.WaitGame(100));
    host.StartCoroutine(host.Join(stopped));
    // Its wait of 100 s is far from over; being stopped counts as an end for whoever waits on the
    // handle.
    host.StopCoroutine(stopped);
    Frame();
    EXPECT_EQ(host.notes, (Notes{"game:start", "joined"})) << "a stopped routine has ended";

    host.notes.clear();
    host.StartCoroutine(host.Join(inner));
    host.StartCoroutine(host.Join(dovo::RoutineHandle{}));
    EXPECT_EQ(host.notes, (Notes{"joined", "joined"})) << "an ended or empty handle: no wait";
}

TEST_F(Routines, StopByHandleFromOutsideAndFromInside) {
    auto& host = NewHost();
    bool freed = false;
    int count = 0;
    const auto handle = host.StartCoroutine(host.Forever(&freed, &count));
    Frame();
    host.StopCoroutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(freed) << "a stopped routine's frame is freed";
    host.StopCoroutine(handle);  // again: ignored
    host.StopCoroutine(dovo::RoutineHandle{});
    Frame(2);
    // One frame ran before the stop and two after it, so the count stays at 1.
    EXPECT_EQ(count, 1);

    host.self = host.StartCoroutine(host.StopSelf());
    Frame(3);
    EXPECT_EQ(host.notes, (Notes{"stopping"}));
    EXPECT_FALSE(host.self.IsRunning());

    bool freedA = false, freedB = false;
    host.StartCoroutine(host.Forever(&freedA, &count));
    host.StartCoroutine(host.Forever(&freedB, &count));
    // Both flags are read right after this call, without a frame: the stopped routines must be
    // freed at once.
    host.StopAllCoroutines();
    EXPECT_TRUE(freedA && freedB);
}

struct EndCase {
    const char* what;
    bool onOtherClass;  // the routine is a member of a second component, hosted by the first
    bool destroyOwner;  // destroy the object of that second component instead of the host's
    bool immediate;
};

TEST_F(Routines, EndWithTheObjectOfTheirHostOrOfTheComponentTheyBelongTo) {
    const EndCase cases[] = {
        {"host object, Destroy", false, false, false},
        {"host object, DestroyImmediate", false, false, true},
        {"other class, host object destroyed", true, false, false},
        {"other class, its own object destroyed", true, true, false},
        {"other class, its own object destroyed at once", true, true, true},
    };
    for (const auto& c : cases) {
        auto& host = NewHost("Host");
        // Without a second class, owner and host are the same component, and the routine ends with
        // its only object.
        auto& owner = c.onOtherClass ? NewHost("Owner") : host;
        bool freed = false;
        int count = 0;
        // The routine uses the owner's members but is started on the host, so the loss of either
        // one has to end it.
        const auto handle = host.StartCoroutine(owner.Forever(&freed, &count));
        Frame();
        EXPECT_EQ(count, 1) << c.what;
        // Watches the component whose object is not destroyed. The routine must end without taking
        // that one along. In the rows with a single component there is no survivor to check.
        dovo::Ref<RoutineHost> survivor(c.destroyOwner ? &host : &owner);
        auto& victim = c.destroyOwner ? owner.gameObject() : host.gameObject();
        if (c.immediate)
            world.DestroyImmediate(victim);
        else
            world.Destroy(victim);
        Frame();
        EXPECT_TRUE(freed) << c.what;
        EXPECT_FALSE(handle.IsRunning()) << c.what;
        // With Destroy the routine is resumed once more before the end of the frame, which makes
        // 2. With DestroyImmediate it is gone before the frame begins and stays at 1.
        EXPECT_EQ(count, c.immediate ? 1 : 2)
            << c.what << ": Destroy waits for the end of the frame";
        if (c.onOtherClass) {
            EXPECT_TRUE(survivor) << c.what;
        }
        // Clears away what this case left behind, so the next one starts without it.
        world.UnloadScene();
        Frame();
    }
}

TEST_F(Routines, EndAtASceneLoadUnlessTheHostSurvives) {
    auto& keeper = NewHost("Keeper");
    auto& dropped = NewHost("Dropped");
    world.DontDestroyOnLoad(keeper.gameObject());
    bool keeperFreed = false, droppedFreed = false;
    int keeperCount = 0, droppedCount = 0;
    keeper.StartCoroutine(keeper.Forever(&keeperFreed, &keeperCount));
    dropped.StartCoroutine(dropped.Forever(&droppedFreed, &droppedCount));
    world.RequestSceneLoad([] {});
    Frame();
    EXPECT_TRUE(droppedFreed);
    EXPECT_FALSE(keeperFreed);
    Frame(2);
    // One frame with the load and two after it make 3. The dropped routine was resumed in the
    // first of them, before the load at its end, and so stands at 1.
    EXPECT_EQ(keeperCount, 3);
    EXPECT_EQ(droppedCount, 1);
    // The keeper's routine writes to this test's locals as it ends: it ends while they live.
    world.Destroy(keeper.gameObject());
    Frame();
    EXPECT_TRUE(keeperFreed);
}

TEST_F(Routines, UnloadFromInsideARoutineEndsTheOthersSafely) {
    auto& keeper = NewHost("Keeper");
    world.DontDestroyOnLoad(keeper.gameObject());
    // Started before the others, and it unloads the scene from inside the step that resumes
    // routines, so the list of routines shrinks while it is being gone through.
    keeper.StartCoroutine(keeper.Unload());
    bool freed[3] = {};
    int count = 0;
    for (bool& f : freed) {
        auto& other = NewHost("Other");
        other.StartCoroutine(other.Forever(&f, &count));
    }
    Frame();
    // The unload returns into the routine that called it, which goes on to its note because its
    // host is marked to survive.
    EXPECT_EQ(keeper.notes, (Notes{"unloaded"}));
    for (bool f : freed) EXPECT_TRUE(f);
    Frame();
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(Routines, AnErrorIsLoggedAndEndsOnlyThatRoutine) {
    auto& host = NewHost();
    // The error is raised inside StartCoroutine, which still returns normally, with a handle that
    // has already ended.
    const auto atOnce = host.StartCoroutine(host.Throw(true));
    EXPECT_FALSE(atOnce.IsRunning());
    const auto later = host.StartCoroutine(host.Throw(false));
    // Started after the failing one, so it also shows that the error does not cut short the
    // resuming of the routines that follow.
    const auto counting = host.StartCoroutine(host.CountFrames(3));
    Frame(3);
    EXPECT_FALSE(later.IsRunning());
    EXPECT_EQ(host.frames, 3) << "the other routine went on";
    EXPECT_TRUE(host.IsAlive());
    const auto lines = dovo::Log::Get().TakeCaptured();
    EXPECT_EQ(lines, (std::vector<std::string>{"routine: stopped by an error: boom at once",
                                               "routine: stopped by an error: boom"}));
    (void)counting;
}

TEST_F(Routines, AnErrorInAWaitConditionEndsOnlyThatRoutine) {
    auto& host = NewHost();
    const auto throwing = host.StartCoroutine(host.ThrowingCondition());
    host.StartCoroutine(host.CountFrames(2));
    // The error must not come out of Step, where it would end the whole frame for everyone.
    ASSERT_NO_THROW(Frame(2));
    EXPECT_FALSE(throwing.IsRunning());
    EXPECT_EQ(host.frames, 2);
    EXPECT_TRUE(host.notes.empty());
    EXPECT_EQ(dovo::Log::Get().TakeCaptured(),
              (std::vector<std::string>{"routine: stopped by an error: bad test"}));
}

}  // namespace
