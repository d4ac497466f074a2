#pragma once
// One run of the game for the ad tests: a fixture run (support/fixture_run.h) on the scenes of
// tests/fixtures/ads, with the world's ad stand-in driven by its real time, as the app does it.
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/adsdk/sdk.h"
#include "engine/adsdk/sdk_run.h"
#include "engine/core/registry.h"
#include "support/fixture_run.h"

using namespace game;

class AdsRun : public dovo::test::FixtureRun {
public:
    explicit AdsRun(dovo::adsdk::RunOptions options = {})
        : FixtureRun("ads", DOVO_FIXTURES "/ads") {
        dovo::adsdk::BeginRun(world(), options);
    }
    dovo::adsdk::Sdk& sdk() { return dovo::adsdk::Sdk::Of(world()); }
    AdsManager& ads() { return AdsManager::Instance(); }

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
};
