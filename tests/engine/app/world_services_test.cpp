// Each world holds its own services, so two worlds in one process (two runs in one test, a
// second platform's world beside the first) never see each other's state.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/adsdk/sdk.h"
#include "engine/app/app_services.h"
#include "engine/app/process_world.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"
#include "engine/vehicle/vehicle_automation.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"
#include "support/temp_dir.h"

namespace dovo {
namespace {

VehicleController& AddVehicle(World& world, const char* name) {
    GameObject& go = world.CreateObject(name);
    auto* body = go.AddComponent<Rigidbody>();
    body->useGravity = false;
    go.AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    return *go.AddComponent<VehicleController>();
}

TEST(WorldServices, TwoWorldsKeepTheirOwnInputAppServicesAdNetworkAndPlayerVehicle) {
    Log::Get().SetEcho(false);
    World a, b;

    // The player's keys and driving controls.
    Input::Of(a).SetKey(Key::Up, true);
    VehicleInput::Of(a).SetControlScheme(3);
    VehicleInput::Of(b).SetScripted(0, 1, 0);
    EXPECT_EQ(Input::Of(a).Value(Action::Throttle), 1);
    EXPECT_EQ(Input::Of(b).Value(Action::Throttle), 0);
    EXPECT_EQ(VehicleInput::Of(b).controlScheme(), 0);
    EXPECT_FALSE(VehicleInput::Of(a).scripted());

    // The player's vehicle, and what drives it.
    VehicleController& first = AddVehicle(a, "First");
    VehicleController& second = AddVehicle(a, "Second");
    VehicleController& other = AddVehicle(b, "Other");
    VehicleController::SetPlayer(a, &second);
    EXPECT_EQ(VehicleController::Player(a), &second);
    EXPECT_EQ(VehicleController::Player(b), &other) << "the other world's is its own";
    VehicleController::SetPlayer(b, &first);  // a vehicle of another world is never b's
    EXPECT_EQ(VehicleController::Player(b), &other);
    vehicle_automation::Drive(a, 1, 0, 0);
    for (int i = 0; i < 10; ++i) {
        a.Step(0.02);
        b.Step(0.02);
    }
    EXPECT_EQ(second.inputs().throttle, 1);
    EXPECT_EQ(other.inputs().throttle, 0);
    EXPECT_EQ(other.inputs().steer, 1) << "b's own scripted controls";

    // The app's services: addresses, quitting, the identifier, random numbers, the audio pause.
    AppServices::Of(a).OpenURL("https://example.com/a");
    AppServices::Of(a).Quit();
    AppServices::Of(a).SetIdentifier("com.example.a");
    AudioSettings::Of(a).SetPaused(true);
    EXPECT_TRUE(AppServices::Of(b).openedUrls().empty());
    EXPECT_FALSE(AppServices::Of(b).quitRequested());
    EXPECT_EQ(AppServices::Of(b).identifier(), "");
    EXPECT_FALSE(AudioSettings::Of(b).IsPaused());
    AppServices::Of(a).Seed(7);
    AppServices::Of(b).Seed(7);
    const int drawn = AppServices::Of(a).RandomRange(0, 1000000);
    AppServices::Of(a).RandomRange(0, 1000000);
    EXPECT_EQ(AppServices::Of(b).RandomRange(0, 1000000), drawn) << "a's draws move only a's";

    // The ad network: settings, requests and ads of one never reach the other.
    adsdk::Sdk& adsA = adsdk::Sdk::Of(a);
    adsdk::Sdk& adsB = adsdk::Sdk::Of(b);
    ASSERT_NE(&adsA, &adsB);
    adsA.SetFill(false);
    std::optional<adsdk::InterstitialAd> loaded;
    adsB.LoadInterstitialAd("b/interstitial", {},
                            [&](std::optional<adsdk::InterstitialAd> ad,
                                std::optional<adsdk::AdError>) { loaded = ad; });
    adsB.Advance(10);
    EXPECT_TRUE(loaded.has_value()) << "b fills: a's settings are a's";
    EXPECT_TRUE(adsA.GetRequests().empty());
    EXPECT_EQ(adsB.GetRequests().size(), 1u);

    // The progress store.
    const test::TempDir dir("two-worlds");
    std::string error;
    auto opened = Store::Open(dir.path(), error);
    ASSERT_TRUE(opened) << error;
    Store::Install(a, std::move(opened));
    Prefs::Of(a).SetInt("Coins", 300);
    EXPECT_EQ(Prefs::Of(a).GetInt("Coins"), 300);
    EXPECT_EQ(Store::Find(b), nullptr);
    EXPECT_EQ(Prefs::Of(b).GetInt("Coins"), 0);
    Log::Get().TakeCaptured();
}

TEST(ProcessWorld, TheLatestHoldIsTheWorldAndTheOneBeforeComesBack) {
    EXPECT_EQ(ProcessWorld::Get(), nullptr);
    World a, b, c;
    {
        const ProcessWorld holdA(a);
        EXPECT_EQ(ProcessWorld::Get(), &a);
        {
            const ProcessWorld holdB(b);
            EXPECT_EQ(ProcessWorld::Get(), &b);
        }
        EXPECT_EQ(ProcessWorld::Get(), &a);
        // A hold that ends before a later one leaves the later one the world.
        auto holdB = std::make_unique<ProcessWorld>(b);
        auto holdC = std::make_unique<ProcessWorld>(c);
        holdB.reset();
        EXPECT_EQ(ProcessWorld::Get(), &c);
        holdC.reset();
        EXPECT_EQ(ProcessWorld::Get(), &a);
    }
    EXPECT_EQ(ProcessWorld::Get(), nullptr);
}

}  // namespace
}  // namespace dovo
