#pragma once
// One run of the game for the ad tests: a progress store in a fresh temporary directory, a
// world on a virtual clock, the scenes of tests/fixtures/ads, and the ad stand-in reset and
// driven by the world's real time, as the app does it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "support/frame_clock.h"
#include "support/temp_dir.h"
#include "ads/ads_manager.h"
#include "engine/adsdk/sdk.h"
#include "engine/adsdk/sdk_run.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"

using namespace game;

class AdsRun {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit AdsRun(dovo::adsdk::RunOptions options = {}) {
        dovo::Log::Get().SetEcho(false);
        std::string error;
        store_ = dovo::Store::Open(dir_.path(), error);
        dovo::Store::SetCurrent(store_.get());
        world_ = std::make_unique<dovo::World>();
        scenes_ = std::make_unique<dovo::SceneManager>(*world_, DOVO_FIXTURES "/ads");
        scenes_->LoadProject(error);
        dovo::adsdk::BeginRun(*world_, options);
    }
    ~AdsRun() {
        scenes_.reset();
        world_.reset();
        dovo::Store::SetCurrent(nullptr);
        store_.reset();
        sdk().ResetForTests();
    }
    AdsRun(const AdsRun&) = delete;
    AdsRun& operator=(const AdsRun&) = delete;

    dovo::World& world() { return *world_; }
    dovo::SceneManager& scenes() { return *scenes_; }
    dovo::Store& store() { return *store_; }
    dovo::adsdk::Sdk& sdk() { return dovo::adsdk::Sdk::Instance(); }
    AdsManager& ads() { return AdsManager::Instance(); }

    /// Loads a fixture scene now and runs one frame; "" or the error.
    std::string Load(const std::string& scene) {
        std::string error = scenes_->LoadNow(scene);
        Frames(1);
        return error;
    }
    void Frames(int n) { dovo::test::StepFrames(*world_, n, kFrame); }
    /// Runs frames until `seconds` more of real time have passed.
    void Wait(double seconds) { dovo::test::StepFor(*world_, seconds, kFrame); }
    /// Runs frames until `done` holds; false if it still does not after `seconds` of real time.
    template <class F>
    bool WaitUntil(F done, double seconds = 10) {
        return dovo::test::StepUntil(*world_, done, seconds, kFrame);
    }

    dovo::adsdk::FullScreenState State(dovo::adsdk::AdKind kind) {
        return sdk().GetSnapshot().Of(kind);
    }
    /// The recorded requests of one kind.
    std::vector<dovo::adsdk::RecordedRequest> Requests(dovo::adsdk::AdKind kind) {
        std::vector<dovo::adsdk::RecordedRequest> out;
        for (auto& r : sdk().GetRequests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    /// A queryable field of the live manager as the scripts print it.
    dovo::FieldValue Field(const std::string& name) {
        const dovo::Component& manager = ads();
        return AdsManager::StaticType().FindField(name)->get(&manager);
    }
    template <class T>
    T Get(const std::string& name) {
        const dovo::FieldValue v = Field(name);
        if constexpr (std::is_same_v<T, bool>)
            return std::get<bool>(v.value);
        else
            return static_cast<T>(std::get<long long>(v.value));
    }
    /// Calls a registered method of the live manager, as `call AdsManager.NAME` does.
    void Call(const std::string& method, dovo::MethodArg arg = {}) {
        dovo::Component& manager = ads();
        AdsManager::StaticType().FindMethod(method)->call(manager, arg);
    }

private:
    dovo::test::TempDir dir_{"ads"};
    std::unique_ptr<dovo::Store> store_;
    std::unique_ptr<dovo::World> world_;
    std::unique_ptr<dovo::SceneManager> scenes_;
};
