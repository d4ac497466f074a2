#pragma once
// The windowed backend: an SDL window with OpenGL ES 3.0, the renderer, the audio device and
// input. Per frame: events (quit, window state, F11, pointers, keys, gamepads) in PollEvents;
// the monotonic clock in NextDelta; drawing, sound state, the screenshot and the end after
// maxFrames in Present. What the events mean to the game (taps, controls, camera drags, test
// ads) and what a frame shows and plays is the window session's (platform/window_session.h);
// keys and gamepads are written to the input's devices (engine/input/input.h), which the game
// reads as actions.
#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/backend.h"
#include "engine/audio/mixer.h"
#include "engine/input/input.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window_activity.h"
#include "engine/platform/window_options.h"
#include "engine/platform/window_session.h"

union SDL_Event;
struct _SDL_GameController;

namespace dovo {

class World;
class Renderer;
class SdlWindow;
class SdlAudio;

class SdlBackend final : public Backend {
    struct Key {
        explicit Key() = default;
    };

public:
    /// Opens the window for `world` (which must outlive the backend); null, with `error` set,
    /// when there is no display or no OpenGL ES 3.0.
    static std::unique_ptr<SdlBackend> Open(World& world, const WindowOptions& options,
                                            std::string& error);
    SdlBackend(Key, World& world, const WindowOptions& options);  // use Open
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    bool PollEvents() override;
    double NextDelta() override;
    bool Present() override;
    int exitCode() const override { return exitCode_; }

    /// The mixer the game's sounds play on; lives as long as the backend.
    Mixer& mixer() { return mixer_; }
    /// Input, picture and sound of the game in this window.
    WindowSession& session() { return *session_; }
    Renderer& renderer() { return *renderer_; }
    SdlWindow& window() { return *window_; }
    std::uint64_t framesPresented() const { return frames_; }
    bool holding() const override { return held_; }

private:
    /// Handles one event; true when it asks to quit.
    bool Handle(const SDL_Event& event);
    void Hold(bool holding);
    void ReadDevices();
    void Pace();
    void UpdateScreenSize();
    Vec2 ToPixels(float windowX, float windowY) const;
    bool WriteScreenshot();

    World& world_;
    WindowOptions options_;
    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    Mixer mixer_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<WindowSession> session_;
    WindowActivity activity_;
    FramePacer pacer_{0, false};
    std::vector<_SDL_GameController*> pads_;
    std::array<bool, kKeyCount> keyTaps_{};  // went down since the last ReadDevices
    std::chrono::steady_clock::time_point last_{};
    bool clockStarted_ = false;
    bool held_ = false;  // Hold(true) was the last word
    std::uint64_t frames_ = 0;
    int exitCode_ = 0;
};

}  // namespace dovo
