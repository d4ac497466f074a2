/*
 * Runs the frame loop without a window and checks the order of its calls, what ends a run and
 * which exit status comes out. An app hands over a step function and a quit callback, while the
 * backend supplies the delta, presents the frame and may end the run itself. The two local
 * backends write to a call list that the step lambdas write to as well, so one list shows how both
 * sides interleave.
 */
#include "engine/app/frame_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/backend.h"
#include "engine/core/world.h"
#include "engine/platform/headless_backend.h"

namespace dovo {
namespace {

TEST(FrameLoop, HeadlessFramesRunOnAFixedVirtualClock) {
    // At 50 frames a second each delta is 0.02 s, so 100 frames bring both clocks to 2.0 s.
    HeadlessBackend backend(50);
    World world;
    int quits = 0;
    FrameApp app;
    app.step = [&](double dt) {
        world.Step(dt);
        // The request is made inside step 100, yet that frame is still presented: frames() reads
        // 100, not 99.
        if (world.time().frameCount == 100) backend.RequestQuit();
        return FrameResult::Continue();
    };
    app.onQuit = [&] { ++quits; };
    EXPECT_EQ(RunFrameLoop(backend, app), 0);
    EXPECT_EQ(world.time().frameCount, 100u);
    EXPECT_EQ(backend.frames(), 100u);
    EXPECT_NEAR(world.time().realtimeSinceStartup, 2.0, 1e-9);
    EXPECT_NEAR(backend.now(), 2.0, 1e-9);
    EXPECT_EQ(quits, 1);
}

TEST(FrameLoop, TheGameAskingToQuitEndsTheLoopBeforePresenting) {
    HeadlessBackend backend;
    int steps = 0;
    FrameApp app;
    // The counter goes up before the comparison, so steps 1 and 2 continue and step 3 quits.
    app.step = [&](double) { return ++steps == 3 ? FrameResult::Quit() : FrameResult::Continue(); };
    RunFrameLoop(backend, app);
    EXPECT_EQ(steps, 3);
    // Three steps but two presents: a step that returns Quit skips the present of its own frame,
    // unlike a quit requested from the backend.
    EXPECT_EQ(backend.frames(), 2u);
}

// Records the loop's calls, to pin the order and the end of a run.
class ScriptedBackend final : public Backend {
public:
    // Keeps a reference, so the list has to outlive the backend; the test declares the list first
    // for that reason.
    explicit ScriptedBackend(std::vector<std::string>& calls) : calls_(calls) {}
    bool PollEvents() override {
        calls_.push_back("poll");
        return false;
    }
    double NextDelta() override {
        calls_.push_back("delta");
        // Exact in binary, and std::to_string writes six decimals, hence "step 0.250000" in the
        // expected list.
        return 0.25;
    }
    bool Present() override {
        calls_.push_back("present");
        return ++presents_ < 2;  // finished after the second frame (a screenshot run)
    }
    // Neither 0 nor the load failure's 2, so a returned 7 can have come from the backend alone.
    int exitCode() const override { return 7; }

private:
    std::vector<std::string>& calls_;
    int presents_ = 0;
};

TEST(FrameLoop, OrderIsEventsStepPresentAndTheBackendEndsTheRun) {
    std::vector<std::string> calls;
    ScriptedBackend backend(calls);
    FrameApp app;
    app.step = [&](double dt) {
        calls.push_back("step " + std::to_string(dt));
        return FrameResult::Continue();
    };
    app.onQuit = [&] { calls.push_back("quit"); };
    EXPECT_EQ(RunFrameLoop(backend, app), 7);
    // The second present returns false, so no third poll follows and the quit callback comes last.
    const std::vector<std::string> expected = {"poll",          "delta",   "step 0.250000",
                                               "present",       "poll",    "delta",
                                               "step 0.250000", "present", "quit"};
    EXPECT_EQ(calls, expected);
}

TEST(FrameLoop, AFailedLoadEndsTheRunWithItsMessageAndTheDataStatus) {
    HeadlessBackend backend;
    int quits = 0;
    FrameApp app;
    app.step = [&](double) { return FrameResult::LoadFailed("scenes/x.json:3: bad"); };
    app.onQuit = [&] { ++quits; };
    std::string error;
    // The failed step is the first one: its message lands in error, nothing is presented, and the
    // quit callback still runs once.
    EXPECT_EQ(RunFrameLoop(backend, app, &error), 2);
    EXPECT_EQ(error, "scenes/x.json:3: bad");
    EXPECT_EQ(backend.frames(), 0u);
    EXPECT_EQ(quits, 1);
}

TEST(FrameLoop, AHeadlessFrameLimitEndsTheRunAfterThatManyFrames) {
    // A limit of 0 means no frames rather than no limit, so the loop must end before the first
    // step.
    for (const long long limit : {0LL, 1LL, 7LL}) {
        HeadlessBackend backend(60, limit);
        long long steps = 0;
        FrameApp app;
        app.step = [&](double) {
            ++steps;
            return FrameResult::Continue();
        };
        EXPECT_EQ(RunFrameLoop(backend, app), 0);
        EXPECT_EQ(steps, limit);
    }
}

// A platform that calls the frames itself (the browser's animation frames): the backend takes
// the loop in Drive and runs it one frame a call, skipping the frames it holds, and the end
// comes once whatever calls it afterwards.
class CalledBackend final : public Backend {
public:
    explicit CalledBackend(std::vector<std::string>& calls) : calls_(calls) {}
    bool PollEvents() override {
        calls_.push_back("poll");
        return false;
    }
    double NextDelta() override { return 0.5; }
    bool Present() override {
        calls_.push_back("present");
        return true;
    }
    bool holding() const override { return held; }
    // Stores the address and runs nothing, which is why RunFrameLoop returns with the call list
    // still empty.
    void Drive(FrameLoop& loop) override { taken = &loop; }
    bool held = false;
    FrameLoop* taken = nullptr;

private:
    std::vector<std::string>& calls_;
};

TEST(FrameLoop, APlatformThatCallsTheFramesRunsThemOneACallAndSkipsTheHeldOnes) {
    std::vector<std::string> calls;
    CalledBackend backend(calls);
    int steps = 0, quits = 0;
    FrameApp app;
    app.step = [&](double dt) {
        calls.push_back("step " + std::to_string(dt));
        return ++steps == 3 ? FrameResult::Quit() : FrameResult::Continue();
    };
    app.onQuit = [&] { ++quits; };
    RunFrameLoop(backend, app);  // hands its loop to the platform, which runs it later
    EXPECT_NE(backend.taken, nullptr);
    EXPECT_TRUE(calls.empty());

    // A separate loop over the same backend and app, so the test can call Frame by hand; the step
    // counter is still 0 here.
    FrameLoop loop(backend, app);
    EXPECT_TRUE(loop.Frame());
    backend.held = true;
    EXPECT_TRUE(loop.Frame());  // held: events only
    backend.held = false;
    EXPECT_TRUE(loop.Frame());
    EXPECT_FALSE(loop.Frame());  // the game quits on its third step
    EXPECT_TRUE(loop.ended());
    EXPECT_FALSE(loop.Frame());  // and nothing more happens
    // Four polls, two presents and three steps: the held frame adds a lone poll, the quitting
    // frame stops before its present, and the fifth call adds nothing.
    const std::vector<std::string> expected = {"poll",    "step 0.500000", "present",
                                               "poll",    "poll",          "step 0.500000",
                                               "present", "poll",          "step 0.500000"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(loop.exitCode(), 0);
}

TEST(FrameLoop, NoStepFunctionIsAnErrorNotACrash) {
    HeadlessBackend backend;
    // A default FrameApp has an empty step function; calling an empty std::function would throw,
    // so the loop has to check it first.
    EXPECT_NE(RunFrameLoop(backend, FrameApp{}), 0);
    EXPECT_EQ(backend.frames(), 0u);
}

}  // namespace
}  // namespace dovo
