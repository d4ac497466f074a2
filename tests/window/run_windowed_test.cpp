/*
 * Runs the SDL window, its frame loop and its audio device for real, with a dummy audio driver as
 * the default. A test either hands world, app and options to RunWindowed, or opens an SdlBackend
 * itself and passes it to RunFrameLoop or a FrameLoop, which leaves the backend open for checks
 * afterwards. The step callbacks advance the world, and some also push events onto SDL's queue,
 * which the loop picks up on a later frame. Step and quit counts then show where the loop stopped.
 * Where a second thread ends a hold, it is joined before its results are read.
 */
#include "engine/platform/sdl/run_windowed.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "engine/app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/ui/button.h"
#include "support/temp_dir.h"
#include "support/window_scene.h"
#include "window_support.h"

namespace dovo {
namespace {

using test::Picture;

// What the window system sends a window when it loses focus, is minimised, closed and so on.
void PushWindowEvent(SdlBackend& backend, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    // The event is addressed to this backend's window by id. SDL copies it into the queue, so the
    // local may go out of scope, and pushing from another thread is allowed.
    e.window.windowID = backend.window().id();
    SDL_PushEvent(&e);
}

class WindowedRun : public testing::Test {
protected:
    // Has to run before a test opens audio, because SDL reads the driver variable at that point. A
    // driver already set in the environment is kept.
    void SetUp() override {
        Log::Get().SetEcho(false);
        test::UseDummyAudio();
    }

    World world;
    dovo::test::TempDir dir{"window"};
};

TEST_F(WindowedRun, ScreenshotShowsTheSceneAfterTheFramesAndQuits) {
    test::BuildBoxScene(world);
    int steps = 0, quits = 0;
    double gameTime = 0;
    FrameApp app;
    app.step = [&](double dt) {
        world.Step(dt);
        gameTime = world.time().time;
        ++steps;
        return FrameResult::Continue();
    };
    app.onQuit = [&] { ++quits; };
    WindowOptions options;
    options.screenshotPath = (dir / "shot.png").string();
    // Three frames of 1/60 s should leave the game clock at 0.05 s.
    options.screenshotFrames = 3;
    EXPECT_EQ(RunWindowed(world, app, options), 0);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(quits, 1);
    EXPECT_NEAR(gameTime, 3.0 / 60, 1e-9);  // screenshot runs step a fixed 1/60 s

    const Picture shot = test::LoadPicture((dir / "shot.png").string());
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    test::KeepPicture(shot, "WindowedScreenshot");
    // Variance above 100 means brightness spreads by more than 10 levels of 255 around its mean; a
    // blank picture gives 0.
    EXPECT_GT(shot.BrightnessVariance(), 100);
    // Counts pixels whose red exceeds both green and blue by more than 60. The red box stands at
    // camera height, so its centre is expected near row 360, half of 720, and well right of column
    // 640.
    const auto red = shot.Dominant(0);
    EXPECT_GT(red.count, 2000);
    EXPECT_GT(red.x, 800);  // +x on the right
    EXPECT_NEAR(red.y, 360, 30);
}

TEST_F(WindowedRun, AScreenshotThatCannotBeWrittenFails) {
    FrameApp app;
    app.step = [&](double dt) {
        world.Step(dt);
        return FrameResult::Continue();
    };
    WindowOptions options;
    // None of these parent folders is created here, so the write fails and the run must report it
    // through its exit code.
    options.screenshotPath = (dir / "no" / "such" / "folder" / "shot.png").string();
    options.screenshotFrames = 1;
    EXPECT_EQ(RunWindowed(world, app, options), 1);
}

TEST_F(WindowedRun, FramesEndTheRunAfterThatMany) {
    int steps = 0, quits = 0;
    FrameApp app;
    app.step = [&](double dt) {
        world.Step(dt);
        ++steps;
        return FrameResult::Continue();
    };
    app.onQuit = [&] { ++quits; };
    WindowOptions options;
    options.vsync = false;
    // The step callback keeps asking to continue, so this limit is what ends the loop.
    options.maxFrames = 7;
    std::string error;
    auto backend = SdlBackend::Open(world, options, error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(RunFrameLoop(*backend, app), 0);
    EXPECT_EQ(steps, 7);
    EXPECT_EQ(backend->framesPresented(), 7u);
    EXPECT_EQ(quits, 1);
}

// A stop signal that comes while the window is away ends the held loop in order too.
TEST_F(WindowedRun, AStopSignalEndsARunHeldWhileTheWindowIsAway) {
    // Must come before the raise below: SIGTERM's default action would end the whole test process.
    InstallStopSignals();
    std::string error;
    WindowOptions options;
    options.vsync = false;
    auto backend = SdlBackend::Open(world, options, error);
    ASSERT_NE(backend, nullptr) << error;
    int steps = 0, quits = 0;
    std::thread signal;
    FrameApp app;
    app.step = [&](double dt) {
        world.Step(dt);
        // The loss of focus is queued during step 2 and read before step 3, so the count stays at
        // 2. The 300 ms let the loop settle into its hold before the signal arrives.
        if (++steps == 2) {
            PushWindowEvent(*backend, SDL_WINDOWEVENT_FOCUS_LOST);
            signal = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                std::raise(SIGTERM);
            });
        }
        return FrameResult::Continue();
    };
    app.onQuit = [&] { ++quits; };
    RunFrameLoop(*backend, app);
    signal.join();
    EXPECT_EQ(StopSignal(), SIGTERM);
    // The stop signal is process-wide state; left set, it would still be there for later tests.
    ClearStopSignal();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(quits, 1);
}

TEST_F(WindowedRun, ClosingTheWindowQuitsInOrder) {
    std::string error;
    WindowOptions options;
    auto backend = SdlBackend::Open(world, options, error);
    ASSERT_NE(backend, nullptr) << error;
    int steps = 0, quits = 0;
    FrameApp app;
    app.step = [&](double dt) {
        world.Step(dt);
        // The close is queued inside step 5, which still finishes; the loop reads it before a
        // sixth step.
        if (++steps == 5) {
            PushWindowEvent(*backend, SDL_WINDOWEVENT_CLOSE);
        }
        return FrameResult::Continue();
    };
    app.onQuit = [&] { ++quits; };
    EXPECT_EQ(RunFrameLoop(*backend, app), 0);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(quits, 1);
}

// Focus lost or minimised: no frames and no sound until the window comes back, whatever was
// held lets go, and the game goes on from the same state: the time away is not counted.
TEST_F(WindowedRun, AWindowAwayHoldsTheLoopAndItGoesOnFromTheSameState) {
    struct Case {
        const char* name;
        Uint8 away, back;
    };
    const Case cases[] = {{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the backend so that it outlives it; every case starts with a fresh world
        // and window.
        World here;
        std::string error;
        WindowOptions options;
        options.vsync = false;
        auto backend = SdlBackend::Open(here, options, error);
        ASSERT_NE(backend, nullptr) << error;
        const std::uint32_t id = backend->window().id();
        auto push = [&backend](Uint8 what) { PushWindowEvent(*backend, what); };
        // A button held down with the mouse when the window goes away.
        Button& button = dovo_test::AddButton(here, dovo_test::AddCanvas(here), "Hold", {0, 0},
                                              {300, 200}, Color::White(), "Hold");
        int clicks = 0;
        button.onClick.AddListener([&] { ++clicks; });
        // The point lies on the button, as the pressed colour checked in step 3 confirms.
        auto mouse = [id](Uint32 type) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = 640;
            e.button.y = 360;
            SDL_PushEvent(&e);
        };
        // Atomic because the helper thread and the loop's thread share them. Starting at -1 keeps
        // a helper that did not run from passing as zero steps.
        std::atomic<bool> heldSilent{false}, letGo{false};
        std::atomic<int> stepsWhileAway{-1};
        std::thread comeBack;
        std::atomic<int> steps = 0;
        double largestDelta = 0;
        FrameApp app;
        app.step = [&](double dt) {
            here.Step(dt);
            ++steps;
            // Step 4 is the first after the return, so its delta is the one that would carry the
            // 400 ms away.
            if (steps > 1) largestDelta = std::max(largestDelta, dt);
            if (steps == 2) mouse(SDL_MOUSEBUTTONDOWN);
            if (steps == 3) {
                EXPECT_EQ(button.CurrentTint(), button.pressedColor);
                push(c.away);
                // The step count is copied when the thread is made, here 3; if the loop holds, the
                // later difference is 3 - 3 = 0.
                comeBack = std::thread([&, stepsNow = steps.load()] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    // Both samples are taken before the return event is pushed, since the loop may
                    // resume straight after it.
                    heldSilent = backend->mixer().paused();
                    stepsWhileAway = steps - stepsNow;
                    push(c.back);
                });
            }
            if (steps == 5) {
                letGo = button.CurrentTint() == button.normalColor;
                mouse(SDL_MOUSEBUTTONUP);  // the release after coming back clicks nothing
            }
            return steps == 8 ? FrameResult::Quit() : FrameResult::Continue();
        };
        const auto start = std::chrono::steady_clock::now();
        RunFrameLoop(*backend, app);
        // Joined before its results are read and before the locals it captured by reference go
        // away.
        comeBack.join();
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(wall, 0.4);
        EXPECT_EQ(stepsWhileAway, 0);
        EXPECT_TRUE(heldSilent);
        EXPECT_TRUE(letGo) << "what was held when the window went away is let go";
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(backend->mixer().paused());
        EXPECT_LT(largestDelta, 0.3) << "the time away must not reach the game";
        // With a wall time of 0.45 s, for example, the world's clock must show less than 0.15 s.
        EXPECT_LT(here.time().realtimeSinceStartup, wall - 0.3);
    }
}

// The browser's page may not wait inside a frame: its window, away, returns at once and says it
// holds, the loop runs no step then, and the game goes on from the same state when it is back.
TEST_F(WindowedRun, AWindowThatMayNotWaitSkipsItsFramesWhileAway) {
    World here;
    std::string error;
    WindowOptions options;
    options.vsync = false;
    options.waitWhileHeld = false;
    auto backend = SdlBackend::Open(here, options, error);
    ASSERT_NE(backend, nullptr) << error;
    int steps = 0;
    FrameApp app;
    app.step = [&](double dt) {
        here.Step(dt);
        ++steps;
        return FrameResult::Continue();
    };
    // Driven one frame at a time, so the state can be checked between frames.
    FrameLoop loop(*backend, app);
    ASSERT_TRUE(loop.Frame());
    EXPECT_EQ(steps, 1);
    PushWindowEvent(*backend, SDL_WINDOWEVENT_HIDDEN);
    const auto away = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop.Frame());
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - away).count(), 0.2)
        << "no frame waited";
    EXPECT_TRUE(backend->holding());
    EXPECT_TRUE(backend->mixer().paused());
    EXPECT_EQ(steps, 1);
    // Longer than the 0.2 s limit checked at the end, so time away that leaked into the clock
    // would fail the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PushWindowEvent(*backend, SDL_WINDOWEVENT_SHOWN);
    ASSERT_TRUE(loop.Frame());
    EXPECT_FALSE(backend->holding());
    EXPECT_EQ(steps, 2);
    EXPECT_LT(here.time().realtimeSinceStartup, 0.2) << "the time away must not reach the game";
}

TEST_F(WindowedRun, TheAudioDevicePullsTheMix) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
    Mixer mixer;
    auto audio = SdlAudio::Open(mixer);
    ASSERT_NE(audio, nullptr);
    mixer.Play("engine", 0.5f, 1.2f, true);
    // Nothing here renders the mix; the device's own callback must pull it during this sleep. At
    // 44.1 kHz, 1000 frames are about 23 ms, which leaves a wide margin.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(audio->framesPulled(), 1000u);
    // Closes the device while the mixer it pulls from still exists, and before the subsystem is
    // shut down.
    audio.reset();
    SDL_QuitSubSystem(SDL_INIT_TIMER);
}

}  // namespace
}  // namespace dovo
