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
    std::uint32_t id() const;
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool videoInitialised_ = false;
};

}  // namespace dovo
