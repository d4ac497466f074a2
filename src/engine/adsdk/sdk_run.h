#pragma once
// The ad network stand-in as part of a run of the app: the world's own SDK (Sdk::Of), its fill
// from the command line, and its clock driven by the world's real time, so that in a headless
// run every ad callback lands in the same frame every time.
//
// Every App joins this at start (with its other frame subsystems): the world's SDK is reset,
// the `--ads fill|nofill` option is applied and an SdkClock joins the world. Windowed runs turn
// autoEarn on, so the window's rewarded test card pays by itself; the window layer may change
// any other setting through Sdk::Of(world).SetSettings once App::Start has returned.
// Tests that build a World without an App call BeginRun themselves.
#include <optional>
#include <string_view>

#include "engine/core/world.h"

namespace dovo::adsdk {

/// How one run uses the stand-in.
struct RunOptions {
    bool fill = true;       // loads succeed (`--ads fill`) or fail with no fill (`nofill`)
    bool autoEarn = false;  // rewarded ads pay by themselves (the window's test cards)
};

/// `fill` -> true, `nofill` -> false, anything else -> nothing.
std::optional<bool> ParseAdsMode(std::string_view mode);

/// Joins the frame in step 2: advances the world's SDK clock to the world's realtimeSinceStartup,
/// then runs at once the work that the raised callbacks handed to the main thread, so a callback
/// that falls due in a frame is handled in that frame.
class SdkClock : public Subsystem {
public:
    void Poll(World& world) override;
};

/// Resets the SDK of `world` to a fresh state, applies `options`, and adds an SdkClock to `world`
/// (once per world). Main thread, not from inside an SDK callback.
void BeginRun(World& world, const RunOptions& options);

}  // namespace dovo::adsdk
