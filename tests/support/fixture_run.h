#pragma once
// A run of the game for the tests that drive a world by hand, without the script runner: a
// world on a virtual clock of fixed frames, held as the world of this process as an app holds
// its own, with a progress store in a fresh temporary directory and the scenes of one fixture
// folder. Every service the run's code reaches is the world's own, so nothing leaks from one
// test's run into the next. The ad and cross-promotion harnesses build on it and add what their
// subsystems need.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/process_world.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "support/temp_dir.h"

namespace dovo::test {

class FixtureRun {
public:
    static constexpr double kFrame = 1.0 / 60;  // real seconds of one frame

    /// `label` names the temporary directory; `fixture` is the folder of the project and its
    /// scenes (under tests/fixtures).
    FixtureRun(const std::string& label, const std::filesystem::path& fixture) : dir_(label) {
        Log::Get().SetEcho(false);
        std::string error;
        world_ = std::make_unique<World>();
        held_ = std::make_unique<ProcessWorld>(*world_);
        if (auto store = Store::Open(dir_.path(), error))
            store_ = &Store::Install(*world_, std::move(store));
        scenes_ = &SceneManager::Install(*world_, fixture.string());
        scenes_->LoadProject(error);
    }
    ~FixtureRun() { Close(); }
    FixtureRun(const FixtureRun&) = delete;
    FixtureRun& operator=(const FixtureRun&) = delete;

    /// Ends the run: the world's objects, then its services (the scenes, the store, ...). A
    /// harness whose own teardown must come after calls it first; the second call does nothing.
    void Close() {
        scenes_ = nullptr;
        store_ = nullptr;
        world_.reset();
        held_.reset();
    }

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Store& store() { return *store_; }

    /// Loads a fixture scene now and runs one frame; "" or the error.
    std::string Load(const std::string& scene) {
        std::string error = scenes_->LoadNow(scene);
        Frames(1);
        return error;
    }
    /// Runs `n` frames.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Step(kFrame);
    }
    /// Runs frames until `seconds` more of real time have passed.
    void Wait(double seconds) {
        const double until = world_->time().realtimeSinceStartup + seconds;
        while (world_->time().realtimeSinceStartup < until - 1e-7) world_->Step(kFrame);
    }
    /// Runs frames until `done` holds; false if it still does not after `seconds` of real time.
    template <class F>
    bool WaitUntil(F done, double seconds = 10) {
        const double until = world_->time().realtimeSinceStartup + seconds;
        while (!done()) {
            if (world_->time().realtimeSinceStartup >= until) return false;
            world_->Step(kFrame);
        }
        return true;
    }

private:
    TempDir dir_;
    std::unique_ptr<World> world_;
    std::unique_ptr<ProcessWorld> held_;
    Store* store_ = nullptr;
    SceneManager* scenes_ = nullptr;
};

}  // namespace dovo::test
