#pragma once
// One run of the game for the cross-promotion tests: a progress store in a fresh temporary
// directory, a world on a virtual clock paced to the network as headless runs are, web
// requests under short limits that trust the test server's authority, and the scenes of
// tests/fixtures/crosspromo.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/frame_clock.h"
#include "crosspromo/cp_banner_ad.h"
#include "crosspromo/cp_interstitial_ad.h"
#include "crosspromo/cp_manager.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/net/web_request.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "support/crosspromo/catalogue_server.h"
#include "support/temp_dir.h"

/// Limits short enough for the hostile cases to end in about a second each.
inline dovo::net::NetSettings TestNetSettings(const std::string& caFile) {
    dovo::net::NetSettings s;
    s.extraCaFile = caFile;
    s.connectTimeoutMs = 2000;
    s.totalTimeoutMs = 4000;
    s.lowSpeedBytesPerSecond = 64;
    s.lowSpeedSeconds = 1;
    s.maxTextBytes = 64 * 1024;
    s.maxImageBytes = 256 * 1024;
    s.maxImagePixels = 1024 * 1024;
    s.maxDecodedPixels = 2 * 1024 * 1024;
    s.paceWithVirtualClock = true;
    return s;
}

class CrossPromoRun {
public:
    static constexpr double kFrame = 1.0 / 60;

    /// A run whose catalogue host is `host`, with "IsAdRemoved" stored as given (absent for
    /// nullopt).
    CrossPromoRun(const CatalogueServer& server, const std::string& host, std::uint32_t seed = 1,
                  const std::optional<std::string>& isAdRemoved = "No") {
        dovo::Log::Get().SetEcho(false);
        std::string error;
        store_ = dovo::Store::Open(dir_.path(), error);
        dovo::Store::SetCurrent(store_.get());
        if (isAdRemoved) store_->SetString("IsAdRemoved", *isAdRemoved);
        dovo::Application& app = dovo::Application::Get();
        app.Reset();
        app.Seed(seed);
        world_ = std::make_unique<dovo::World>();
        scenes_ = std::make_unique<dovo::SceneManager>(*world_, DOVO_FIXTURES "/crosspromo");
        scenes_->LoadProject(error);
        app.SetIdentifier(scenes_->project().identifier);
        app.SetCatalogueHost(host);
        net_ = &dovo::net::WebRequests::Install(*world_, TestNetSettings(server.caFile()));
    }
    ~CrossPromoRun() {
        scenes_.reset();
        world_.reset();
        dovo::Store::SetCurrent(nullptr);
        store_.reset();
    }
    CrossPromoRun(const CrossPromoRun&) = delete;
    CrossPromoRun& operator=(const CrossPromoRun&) = delete;

    dovo::World& world() { return *world_; }
    dovo::SceneManager& scenes() { return *scenes_; }
    dovo::Store& store() { return *store_; }
    dovo::net::WebRequests& net() { return *net_; }

    /// Loads a fixture scene now and runs one frame; "" or the error.
    std::string Load(const std::string& scene = "CrossPromoMenu") {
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
    /// Runs frames until no transfer is left (the catalogue, then the pictures it names), and
    /// two more, so every view waiting on a flag has tested it since.
    bool Settle(double seconds = 10) {
        Frames(2);
        const bool settled = WaitUntil([this] { return net_->inFlight() == 0; }, seconds);
        Frames(2);
        return settled;
    }

    game::CPManager& manager() { return game::CPManager::Instance(); }
    /// A queryable field of a component as the scripts see it.
    static dovo::FieldValue Field(const dovo::Component& c, const std::string& name) {
        return c.Type().FindField(name)->get(&c);
    }
    static bool Flag(const dovo::Component& c, const std::string& name) {
        return std::get<bool>(Field(c, name).value);
    }
    static std::string Text(const dovo::Component& c, const std::string& name) {
        return std::get<std::string>(Field(c, name).value);
    }
    /// Calls a registered method, as `call Type.NAME` does.
    static void Call(dovo::Component& c, const std::string& method) {
        c.Type().FindMethod(method)->call(c, {});
    }
    /// The live component of type T on the object at `path`.
    template <class T>
    T& At(const std::string& path) {
        return *world_->FindByPath(path)->GetComponent<T>();
    }
    dovo::GameObject& Object(const std::string& path) { return *world_->FindByPath(path); }

private:
    dovo::test::TempDir dir_{"cprun"};
    std::unique_ptr<dovo::Store> store_;
    std::unique_ptr<dovo::World> world_;
    std::unique_ptr<dovo::SceneManager> scenes_;
    dovo::net::WebRequests* net_ = nullptr;
};
