/*
 * Carries out the per-world app services: an address is recorded, checked and then launched, while
 * quality changes and random draws work on state held in the one instance.
 */
#include "engine/app/app_services.h"

#include <algorithm>

#include "engine/core/log.h"

namespace dovo {

AppServices& AppServices::Of(World& world) { return world.GetOrAddSubsystem<AppServices>(); }

bool AppServices::OpenURL(const std::string& url) {
    opened_.push_back(url);
    // The empty test must come first, since front() needs a character; unsigned bytes keep UTF-8
    // text from counting as control characters.
    if (url.empty() || url.front() == '-' ||
        std::any_of(url.begin(), url.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
        LogWarning("app: not opening \"" + LogValue(url) + "\": not an address");
        return false;
    }
    if (urlHandler_.empty()) {
        LogWarning("app: nothing on this device opens addresses");
        return false;
    }
    // Comes after the handler test, so a headless run without a handler still returns false.
    if (headless_) return true;
    if (!LaunchUrlHandler(urlHandler_, url)) {
        LogWarning("app: cannot run " + urlHandler_ + " to open an address");
        return false;
    }
    return true;
}

void AppServices::SetQualityLevel(int level) {
    quality_ = std::clamp(level, 0, qualityLevelCount() - 1);
}

void AppServices::SetQualityLevels(std::vector<QualityProfile> levels) {
    // Keeping at least one level keeps the clamp's upper bound from falling below 0.
    qualityLevels_ =
        levels.empty() ? std::vector<QualityProfile>{QualityProfile{}} : std::move(levels);
    // With two new levels, a current level of 3 becomes 1.
    SetQualityLevel(quality_);
}

int AppServices::RandomRange(int min, int max) {
    if (max <= min) return min;
    // This distribution includes both ends, so (0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(rng_);
}

float AppServices::RandomRange(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(rng_);
}

void AppServices::SetCatalogueHost(std::string host) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    catalogueHost_ = std::move(host);
}

}  // namespace dovo
