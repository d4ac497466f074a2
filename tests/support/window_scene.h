#pragma once
// Scenes built in code for the tests of what the window shows and how input reaches the game:
// a canvas with a button, a truck on a road with a chase camera, and test ads from the ad
// stand-in.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "engine/adsdk/ads.h"
#include "engine/core/math.h"

namespace dovo {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class VehicleController;
class World;
}  // namespace dovo

namespace dovo_test {

/// A canvas of a 1280x720 design.
dovo::Canvas& AddCanvas(dovo::World& world, const char* name = "Canvas");
/// A button of `size` units at `position` units from the canvas centre, with a white image
/// tinted `color` and a dark label.
dovo::Button& AddButton(dovo::World& world, dovo::Canvas& canvas, const char* name,
                        dovo::Vec2 position, dovo::Vec2 size, dovo::Color color,
                        const std::string& label);
/// The centre of `rect` in window pixels (origin top-left) for a screen `screenHeight` tall.
dovo::Vec2 WindowCentre(const dovo::RectTransform& rect, float screenHeight);

/// A road with a player's truck on it, a chase camera behind and a sun; the truck is settled
/// on its springs after one second of game time.
dovo::VehicleController& AddTruckOnARoad(dovo::World& world);

/// Full-screen test ads: loads one of a kind and shows it, stepping `world` (which must have
/// joined the ad stand-in, adsdk::BeginRun) until it is on screen. Counts what it hears.
class TestAds {
public:
    /// Loads and shows an interstitial; false when it did not come up.
    bool ShowInterstitial(dovo::World& world);
    /// Loads and shows a rewarded ad; false when it did not come up.
    bool ShowRewarded(dovo::World& world);

    int closed() const;
    int clicked() const;
    int rewards() const;

private:
    bool Await(dovo::World& world, const std::function<bool()>& done);
    dovo::adsdk::FullScreenEvents Events();

    mutable std::mutex mutex_;  // the stand-in calls back on its own thread
    std::optional<dovo::adsdk::InterstitialAd> interstitial_;
    std::optional<dovo::adsdk::RewardedAd> rewarded_;
    bool opened_ = false;
    int closed_ = 0, clicked_ = 0, rewards_ = 0;
};

}  // namespace dovo_test
