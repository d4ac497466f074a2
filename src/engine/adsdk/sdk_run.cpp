#include "engine/adsdk/sdk_run.h"

#include <memory>
#include <string>

#include "engine/adsdk/sdk.h"

namespace dovo::adsdk {

std::optional<bool> ParseAdsMode(std::string_view mode) {
    if (mode == "fill") return true;
    if (mode == "nofill") return false;
    return std::nullopt;
}

void SdkClock::Poll(World& world) {
    Sdk::Of(world).Advance(world.time().realtimeSinceStartup);
    // The SDK raised its due callbacks during Advance and they posted their work; running it
    // now rather than in the next frame's queue step keeps an ad event in the frame it fell due.
    world.mainThread().Drain();
}

void BeginRun(World& world, const RunOptions& options) {
    Sdk& sdk = Sdk::Of(world);
    sdk.ResetForTests();
    Settings settings = sdk.GetSettings();
    settings.fill = options.fill;
    settings.autoEarn = options.autoEarn;
    sdk.SetSettings(settings);
    world.GetOrAddSubsystem<SdkClock>();
}

}  // namespace dovo::adsdk
