#pragma once
// A backend is where frames come from and go to: the SDL window (platform/sdl) or the headless
// virtual clock (platform/headless_backend.h). The frame loop (frame_loop.h) is the same for
// both, so headless runs are the game's real loop, not a copy of it.
namespace dovo {

class Backend {
public:
    virtual ~Backend() = default;

    /// Takes in what happened since the last frame (window, input). Returns true when the
    /// user asked to quit. A window that is minimised or has lost focus holds the loop inside
    /// this call (no frames, audio paused) until it comes back or quits.
    virtual bool PollEvents() = 0;
    /// Real seconds that the next frame covers (time spent holding is not counted).
    virtual double NextDelta() = 0;
    /// Shows the frame just stepped (picture, sound). Returns false when the backend has
    /// finished its run, e.g. after writing a requested screenshot.
    virtual bool Present() = 0;
    /// Exit status of the run: non-zero after a failure such as a screenshot not written.
    virtual int exitCode() const { return 0; }
};

}  // namespace dovo
