#pragma once
// How long the window waits between frames, so that a menu standing still does not keep every
// core busy. The frames are paced by the display's vsync where it offers one; where it does not
// (a virtual X server, a driver that ignores the swap interval) the pacer sees frames come
// faster than the display shows them and from then on sleeps up to each frame's due time, at
// the display's refresh. A cap asked for (--fps-cap N) sleeps from the first frame. Plain
// arithmetic on the times it is told, so tests drive it without a clock. Main thread only.
#include <array>
#include <cstddef>

namespace dovo {

class FramePacer {
public:
    /// Refresh assumed when the display does not say.
    static constexpr double kDefaultRefreshHz = 60;
    /// Frames over which vsync is judged; it fails when their median period is shorter than
    /// kVsyncSlack of a refresh.
    static constexpr std::size_t kJudgedFrames = 30;
    static constexpr double kVsyncSlack = 0.8;

    /// `capHz`: the most frames a second (0: no limit). `vsync`: the swap was asked to wait for
    /// the display; the cap then holds only once the pacer has found that it does not.
    FramePacer(double capHz, bool vsync);

    /// Called as each frame has been shown, at `now` (monotonic seconds): the time the next
    /// frame is due, until which to sleep (now or earlier: at once).
    double FrameShown(double now);
    /// Whether the pacer sleeps (the cap holds), rather than leaving the pace to vsync or to none.
    bool sleeping() const { return periodCap_ > 0 && !trustVsync_; }

private:
    double periodCap_;  // seconds per frame at the cap; 0: no cap
    bool trustVsync_;
    double last_ = -1;  // when the previous frame was shown
    double due_ = 0;
    std::array<double, kJudgedFrames> periods_{};
    std::size_t counted_ = 0;
};

}  // namespace dovo
