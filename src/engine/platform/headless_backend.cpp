/*
 * Advances virtual time in NextDelta and counts frames in Present, reading no real clock.
 */
#include "engine/platform/headless_backend.h"

namespace dovo {

// NaN also falls back to 60.
HeadlessBackend::HeadlessBackend(double fps, long long maxFrames)
    : step_(fps > 0 && fps <= 10000 ? 1.0 / fps : 1.0 / 60), maxFrames_(maxFrames) {}

double HeadlessBackend::NextDelta() {
    now_ += step_;
    return step_;
}

bool HeadlessBackend::Present() {
    ++frames_;
    return true;
}

}  // namespace dovo
