#pragma once
// The services of the running app that game code reaches: opening an address with the device's
// handler, quitting, the quality level, the app's identifier, seeded random integers. One in
// each world (AppServices::Of(world())); the app (app.h) configures its world's from the
// command line and the project before the first scene loads. A world without an app gets one
// with the defaults on first use.
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/quality_profile.h"

namespace dovo {

class AppServices final : public Subsystem {
public:
    /// The services of `world`, made with the defaults on first use.
    static AppServices& Of(World& world);

    /// Headless: addresses are only recorded. Desktop: also handed to the system's handler.
    void SetHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

    /// Opens an address with the device's handler: the handler program is run directly with
    /// the address as its single argument, never through a shell. An address that starts
    /// with '-' (which the handler would read as an option) or holds control characters is
    /// refused with a log line. Every address asked for is recorded, in order. Returns whether
    /// it went to a handler (headless: whether there is one to go to), so that a caller can
    /// show the address where nothing opens it.
    bool OpenURL(const std::string& url);
    /// The program that opens addresses (default "xdg-open"); empty: this device has none.
    /// (In the browser the page opens them in a new tab, whatever the program.)
    void SetUrlHandler(std::string program) { urlHandler_ = std::move(program); }
    const std::vector<std::string>& openedUrls() const { return opened_; }

    /// Asks the app to end in an orderly way after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// The engine quality level, an index into the quality levels below (clamped). The
    /// renderer draws the next frame with its profile.
    void SetQualityLevel(int level);
    int qualityLevel() const { return quality_; }
    /// The quality levels of the project, lowest first; an empty list counts as one level with
    /// the default profile. The level in use is clamped to the new list.
    void SetQualityLevels(std::vector<QualityProfile> levels);
    int qualityLevelCount() const { return static_cast<int>(qualityLevels_.size()); }
    /// The profile of the level in use.
    const QualityProfile& qualityProfile() const {
        return qualityLevels_[static_cast<std::size_t>(quality_)];
    }

    /// The app's package identifier (from the project).
    const std::string& identifier() const { return identifier_; }
    void SetIdentifier(std::string id) { identifier_ = std::move(id); }

    /// Scheme and host of the maker's web server that serves the cross-promotion catalogue
    /// (the project's, or --catalogue-host), without a trailing slash.
    const std::string& catalogueHost() const { return catalogueHost_; }
    void SetCatalogueHost(std::string host);

    /// Seeds the engine's random numbers (the --seed option; default 1).
    void Seed(std::uint32_t seed) { rng_.seed(seed); }
    /// A uniform random integer in [min, max); min when max <= min.
    int RandomRange(int min, int max);
    /// A uniform random float in [min, max].
    float RandomRange(float min, float max);

private:
    bool headless_ = true;
    bool quitRequested_ = false;
    int quality_ = 0;
    std::vector<QualityProfile> qualityLevels_{QualityProfile{}};
    std::string identifier_;
    std::string catalogueHost_;
    std::vector<std::string> opened_;
    std::string urlHandler_ = "xdg-open";
    std::mt19937 rng_{1};
};

/// Hands `url` to the device: runs `program` with it as the single argument (app/url_launch.cpp)
/// or, in the browser, opens it in a new tab (platform/web). False when that could not start.
bool LaunchUrlHandler(const std::string& program, const std::string& url);

}  // namespace dovo
