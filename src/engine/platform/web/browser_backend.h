#pragma once
// The window backend in the browser: the SDL window of the desktop (platform/sdl), compiled for
// the page with SDL's own browser drivers, and what only a page has around it:
//   - frames: the page's animation frames call the frame loop (Drive never returns; the page
//     goes on with the caller's stack kept), never a blocking loop;
//   - the canvas follows the page's size at the device's pixel ratio, capped at kMaxPixelRatio
//     and kMaxPixels so that a dense screen keeps its frame rate;
//   - the tilt scheme reads the device's orientation events (device_tilt.h);
//   - the page hidden holds the game as focus loss does, without holding the page.
// The page itself (web/) starts the module, asks for the orientation permission, goes
// fullscreen and turns a second tab away. Main thread only.
#include <memory>
#include <string>

#include "engine/app/backend.h"
#include "engine/app/frame_loop.h"
#include "engine/platform/window_options.h"

namespace dovo {

class SdlBackend;
class World;

class BrowserBackend final : public Backend {
    struct Key {
        explicit Key() = default;
    };

public:
    /// Device pixels per CSS pixel at most, and pixels of the canvas at most.
    static constexpr double kMaxPixelRatio = 2;
    static constexpr double kMaxPixels = 2560.0 * 1440.0;

    /// Opens the window on the page's canvas for `world` (which must outlive it); null, with
    /// `error` set, when the page offers no WebGL 2.
    static std::unique_ptr<BrowserBackend> Open(World& world, WindowOptions options,
                                                std::string& error);
    BrowserBackend(Key, World& world, std::unique_ptr<SdlBackend> window);  // use Open
    ~BrowserBackend() override;

    bool PollEvents() override;
    double NextDelta() override;
    bool Present() override;
    int exitCode() const override;
    bool holding() const override;
    void Drive(FrameLoop& loop) override;

private:
    static void OnAnimationFrame(void* self);
    void FitCanvas();

    World& world_;
    std::unique_ptr<SdlBackend> window_;
    int canvasWidth_ = 0;
    int canvasHeight_ = 0;
    std::unique_ptr<FrameLoop> loop_;  // the loop Drive handed to the animation frames
};

}  // namespace dovo
