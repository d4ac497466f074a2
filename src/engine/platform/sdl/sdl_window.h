#pragma once
// The SDL window with its OpenGL ES 3.0 context. Made current on the creating thread.
#include <memory>
#include <string>

#include "engine/core/math.h"

struct SDL_Window;

namespace dovo {

struct WindowOptions;

class SdlWindow {
    struct Key {
        explicit Key() = default;
    };

public:
    /// Opens a resizable window as `options` say; null, with `error` set, when there is no
    /// display or no OpenGL ES 3.0.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    /// The video drivers Open tries, comma-separated in SDL's order: the ones whose display
    /// the environment names (x11 with DISPLAY, wayland with WAYLAND_DISPLAY) and any other
    /// platform's own, never one that draws nowhere or takes over the console (offscreen,
    /// dummy, KMSDRM, ...), so a machine without a display fails at once and quietly rather
    /// than running unseen. SDL_VIDEODRIVER, when set, is taken as it stands. Empty, with
    /// `error` set and naming --headless, when there is none.
    static std::string VideoDrivers(std::string& error);
    explicit SdlWindow(Key) {}  // use Open
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Size of the picture in pixels (larger than the window size on high-density screens).
    void DrawableSize(int& width, int& height) const;
    /// Window pixels per window coordinate, for mapping mouse positions to the picture.
    Vec2 PixelScale() const;
    /// Switches between the window and desktop fullscreen.
    void ToggleFullscreen();
    bool fullscreen() const;
    void Swap();
    /// Whether the swap was set to wait for the display's vsync (the driver took the interval;
    /// whether it keeps to it is another matter, engine/platform/frame_pacer.h).
    bool vsync() const { return vsync_; }
    /// The display's refresh in frames a second; 0 when it does not say.
    int RefreshRate() const;
    std::uint32_t id() const;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoInitialised_ = false;
    bool vsync_ = false;
};

}  // namespace dovo
