#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace dovo {
namespace {

// Frames that take `work` seconds each, shown one after another with the pacer's sleeps in
// between; returns how many are shown in `seconds`.
int FramesIn(FramePacer& pacer, double work, double seconds) {
    double now = 0;
    int frames = 0;
    while (now < seconds) {
        now += work;
        ++frames;
        now = std::max(now, pacer.FrameShown(now));
    }
    return frames;
}

TEST(FramePacer, CapsBySleepingAndNeverHurriesAfterALateFrame) {
    FramePacer none(0, false);
    EXPECT_EQ(FramesIn(none, 0.001, 1), 1000);
    EXPECT_FALSE(none.sleeping());

    FramePacer cap(60, false);
    EXPECT_TRUE(cap.sleeping());
    EXPECT_NEAR(FramesIn(cap, 0.001, 10), 600, 2);
    // A frame that takes a tenth of a second, then quick ones: one a period, no burst.
    double now = 10;
    now = cap.FrameShown(now + 0.1);
    EXPECT_NEAR(cap.FrameShown(now + 0.001) - now, 1.0 / 60, 1e-9);
}

TEST(FramePacer, LeavesThePaceToAVsyncThatKeepsItAndCapsOnceItDoesNot) {
    FramePacer kept(60, true);
    EXPECT_NEAR(FramesIn(kept, 1.0 / 60, 10), 600, 2);  // the swap waits a refresh each frame
    EXPECT_FALSE(kept.sleeping());
    FramePacer slow(60, true);
    FramesIn(slow, 0.05, 10);  // slower than the display: vsync is not to blame
    EXPECT_FALSE(slow.sleeping());

    FramePacer ignored(60, true);  // the swap returns at once
    const int frames = FramesIn(ignored, 0.002, 10);
    EXPECT_TRUE(ignored.sleeping());
    EXPECT_NEAR(frames, 600, FramePacer::kJudgedFrames + 2)
        << "capped after the first judged frames";
}

}  // namespace
}  // namespace dovo
