#pragma once
// A backend is where frames come from and go to: the SDL window (platform/sdl) or the headless
// virtual clock (platform/headless_backend.h). The frame loop (frame_loop.h) is the same for
// both, so headless runs are the game's real loop, not a copy of it.
namespace dovo {

class FrameLoop;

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
    /// True while the backend holds the game without holding the caller inside PollEvents
    /// (the browser's page, whose frames are callbacks): the loop then runs no step and
    /// presents nothing until it is false again.
    virtual bool holding() const { return false; }
    /// Runs `loop` (frame_loop.h) to its end: here, frame after frame. A backend whose platform
    /// calls the frames itself (the browser's animation frames) moves the loop to the platform
    /// instead and never returns: the page keeps main's stack, not the frames below it, so
    /// nothing that the loop's app reaches may live there.
    virtual void Drive(FrameLoop& loop);
};

}  // namespace dovo
