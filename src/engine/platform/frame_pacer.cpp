#include "engine/platform/frame_pacer.h"

#include <algorithm>

namespace dovo {

FramePacer::FramePacer(double capHz, bool vsync)
    : periodCap_(capHz > 0 ? 1 / capHz : 0), trustVsync_(vsync && capHz > 0) {}

double FramePacer::FrameShown(double now) {
    if (periodCap_ <= 0) return now;
    if (trustVsync_) {
        if (last_ >= 0) periods_[counted_++] = now - last_;
        last_ = now;
        if (counted_ < kJudgedFrames) return now;
        counted_ = 0;
        // The median, so that one slow frame (a scene load) or one early swap does not decide.
        std::nth_element(periods_.begin(), periods_.begin() + kJudgedFrames / 2, periods_.end());
        if (periods_[kJudgedFrames / 2] >= kVsyncSlack * periodCap_) return now;
        trustVsync_ = false;
        due_ = now;
    }
    // Each frame is due a period after the one before; a late frame starts the count afresh
    // instead of hurrying the next ones to catch up.
    due_ = std::max(due_ + periodCap_, now);
    return due_;
}

}  // namespace dovo
