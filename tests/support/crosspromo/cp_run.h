#pragma once
// One run of the game for the cross-promotion tests: a fixture run (support/fixture_run.h) on
// the scenes of tests/fixtures/crosspromo, its clock paced to the network as headless runs are,
// with web requests under short limits that trust the test server's authority.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "crosspromo/cp_banner_ad.h"
#include "crosspromo/cp_interstitial_ad.h"
#include "crosspromo/cp_manager.h"
#include "engine/app/app_services.h"
#include "engine/core/registry.h"
#include "engine/net/web_request.h"
#include "support/crosspromo/catalogue_server.h"
#include "support/fixture_run.h"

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

class CrossPromoRun : public dovo::test::FixtureRun {
public:
    /// A run whose catalogue host is `host`, with "IsAdRemoved" stored as given (absent for
    /// nullopt).
    CrossPromoRun(const CatalogueServer& server, const std::string& host, std::uint32_t seed = 1,
                  const std::optional<std::string>& isAdRemoved = "No")
        : FixtureRun("cprun", DOVO_FIXTURES "/crosspromo") {
        if (isAdRemoved) store().SetString("IsAdRemoved", *isAdRemoved);
        dovo::AppServices& app = dovo::AppServices::Of(world());
        app.Seed(seed);
        app.SetIdentifier(scenes().project().identifier);
        app.SetCatalogueHost(host);
        net_ = &dovo::net::WebRequests::Install(world(), TestNetSettings(server.caFile()));
    }

    dovo::net::WebRequests& net() { return *net_; }

    /// Loads a fixture scene now and runs one frame; "" or the error.
    std::string Load(const std::string& scene = "CrossPromoMenu") {
        return FixtureRun::Load(scene);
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
        return *world().FindByPath(path)->GetComponent<T>();
    }
    dovo::GameObject& Object(const std::string& path) { return *world().FindByPath(path); }

private:
    dovo::net::WebRequests* net_ = nullptr;
};
