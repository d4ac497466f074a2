#pragma once
// The backend of tests and scripted play: no window, no sound, a virtual clock that advances
// by a fixed real step each frame, so the same script gives the same frames on every run.
#include <cstdint>

#include "engine/app/backend.h"

namespace dovo {

class HeadlessBackend final : public Backend {
public:
    /// A clock of 1/fps real seconds a frame; fps outside (0, 10000] falls back to 60. With
    /// maxFrames >= 0 the run ends once that many frames were presented (--frames).
    explicit HeadlessBackend(double fps = 60, long long maxFrames = -1);

    bool PollEvents() override {
        return quitRequested_ ||
               (maxFrames_ >= 0 && frames_ >= static_cast<std::uint64_t>(maxFrames_));
    }
    double NextDelta() override;
    bool Present() override;

    /// Ends the loop before its next frame.
    void RequestQuit() { quitRequested_ = true; }
    /// Real seconds of one frame.
    double step() const { return step_; }
    /// Virtual real time: frames begun times the step, in seconds.
    double now() const { return now_; }
    /// Frames presented so far.
    std::uint64_t frames() const { return frames_; }

private:
    double step_;
    double now_ = 0;
    std::uint64_t frames_ = 0;
    long long maxFrames_;
    bool quitRequested_ = false;
};

}  // namespace dovo
