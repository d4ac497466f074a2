#include "engine/platform/sdl/sdl_backend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

#include "engine/app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/png_file.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"

namespace dovo {
namespace {

// Stands in for a measured delta when there is no earlier timestamp, and for every step of a
// screenshot run.
constexpr double kNominalFrame = 1.0 / 60;

constexpr std::pair<dovo::Key, SDL_Scancode> kKeys[] = {
    {dovo::Key::Up, SDL_SCANCODE_UP},         {dovo::Key::Down, SDL_SCANCODE_DOWN},
    {dovo::Key::Left, SDL_SCANCODE_LEFT},     {dovo::Key::Right, SDL_SCANCODE_RIGHT},
    {dovo::Key::W, SDL_SCANCODE_W},           {dovo::Key::A, SDL_SCANCODE_A},
    {dovo::Key::S, SDL_SCANCODE_S},           {dovo::Key::D, SDL_SCANCODE_D},
    {dovo::Key::Space, SDL_SCANCODE_SPACE},   {dovo::Key::Escape, SDL_SCANCODE_ESCAPE},
    {dovo::Key::Return, SDL_SCANCODE_RETURN}, {dovo::Key::P, SDL_SCANCODE_P},
};

// The game's key for a scancode. Every key the game binds to nothing is Other, for "press any
// key"; not the modifiers (held for shortcuts, Alt-Tab) or F11, the window's own key: those
// are no key of the game's at all.
std::optional<dovo::Key> KeyOf(int scancode) {
    for (const auto& [key, code] : kKeys)
        if (code == scancode) return key;
    if (scancode == SDL_SCANCODE_F11 ||
        (scancode >= SDL_SCANCODE_LCTRL && scancode <= SDL_SCANCODE_RGUI) ||
        scancode == SDL_SCANCODE_CAPSLOCK || scancode == SDL_SCANCODE_NUMLOCKCLEAR ||
        scancode == SDL_SCANCODE_SCROLLLOCK)
        return std::nullopt;
    return dovo::Key::Other;
}

FramePacer MakePacer(const WindowOptions& options, const SdlWindow& window) {
    if (!options.screenshotPath.empty()) return {0, false};  // its frames step a fixed 1/60 s
    if (options.fpsCap >= 0) return {static_cast<double>(options.fpsCap), false};
    if (!options.vsync) return {0, false};
    const int refresh = window.RefreshRate();
    return {refresh > 0 ? refresh : FramePacer::kDefaultRefreshHz, window.vsync()};
}

double Seconds(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// SDL axes span -32768 to 32767, so full negative deflection comes out a hair below -1; triggers
// start at 0.
float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
}

}  // namespace

SdlBackend::SdlBackend(Key, World& world, const WindowOptions& options)
    : world_(world), options_(options), activity_(options.screenshotPath.empty()) {}

std::unique_ptr<SdlBackend> SdlBackend::Open(World& world, const WindowOptions& options,
                                             std::string& error) {
    auto backend = std::make_unique<SdlBackend>(Key{}, world, options);
    backend->window_ = SdlWindow::Open(options, error);
    if (!backend->window_) return nullptr;
    backend->renderer_ = Renderer::Create(options.assetRoot, error);
    if (!backend->renderer_) return nullptr;
    backend->session_ = std::make_unique<WindowSession>(world, backend->mixer_);
    backend->pacer_ = MakePacer(options, *backend->window_);
    backend->UpdateScreenSize();
    return backend;
}

SdlBackend::~SdlBackend() {
    // The session was built on mixer_, so it goes while the mixer still exists. window_ is not
    // reset here: as a member it outlives this body, and with it the calls below.
    session_.reset();
    audio_.reset();  // stop pulling before the mixer goes
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    renderer_.reset();  // GL objects go while the context lives
}

void SdlBackend::UpdateScreenSize() {
    int width = 0, height = 0;
    window_->DrawableSize(width, height);
    if (Vec2(width, height) != session_->screenSize()) session_->SetScreenSize(width, height);
}

// Mouse events come in window units, while the session works in drawable pixels: with a scale of
// 2, (100, 50) becomes (200, 100).
Vec2 SdlBackend::ToPixels(float windowX, float windowY) const {
    const Vec2 scale = window_->PixelScale();
    return {windowX * scale.x, windowY * scale.y};
}

bool SdlBackend::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            return true;
        case SDL_WINDOWEVENT: {
            using E = WindowActivity::Event;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return true;
                case SDL_WINDOWEVENT_MINIMIZED:
                    activity_.On(E::Minimized);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    activity_.On(E::Restored);
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    activity_.On(E::Hidden);
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    activity_.On(E::Shown);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    activity_.On(E::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    activity_.On(E::FocusGained);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateScreenSize();
                    break;
                default:
                    break;
            }
            return false;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) return false;
            if (e.key.keysym.scancode == SDL_SCANCODE_F11) window_->ToggleFullscreen();
            if (const auto key = KeyOf(e.key.keysym.scancode))
                keyTaps_[static_cast<std::size_t>(*key)] = true;
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                session_->PointerDown(kMousePointer, ToPixels(static_cast<float>(e.button.x),
                                                              static_cast<float>(e.button.y)));
            return false;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                session_->PointerMove(kMousePointer, ToPixels(static_cast<float>(e.motion.x),
                                                              static_cast<float>(e.motion.y)));
            return false;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                session_->PointerUp(kMousePointer, ToPixels(static_cast<float>(e.button.x),
                                                            static_cast<float>(e.button.y)));
            return false;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 across the window.
            int w = 0, h = 0;
            window_->DrawableSize(w, h);
            const Vec2 p{e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
            const PointerId id = static_cast<PointerId>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN)
                session_->PointerDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                session_->PointerMove(id, p);
            else
                session_->PointerUp(id, p);
            return false;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_.push_back(pad);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            std::erase_if(pads_, [gone](SDL_GameController* pad) {
                if (pad != gone) return false;
                SDL_GameControllerClose(pad);
                return true;
            });
            return false;
        }
        default:
            return false;
    }
}

void SdlBackend::Hold(bool holding) {
    held_ = holding;
    // While the window is away nothing runs and nothing sounds; whatever was held lets go so
    // no pedal stays pressed, and no key pressed meanwhile acts when it is back.
    keyTaps_.fill(false);
    if (holding)
        session_->Hold();
    else
        session_->Resume();
    if (audio_) audio_->SetDevicePaused(holding);
}

bool SdlBackend::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (Handle(e)) return true;
    if (activity_.holding()) {
        if (!held_) Hold(true);
        // The browser's frames are callbacks: the page's loop skips them while holding().
        if (!options_.waitWhileHeld) return false;
        // A stop signal ends a held run too: the frame loop's orderly end flushes the store.
        while (activity_.holding())
            if ((SDL_WaitEventTimeout(&e, 250) && Handle(e)) || StopSignal() != 0) return true;
    }
    if (held_) {
        Hold(false);
        clockStarted_ = false;  // the time away does not count
    }
    ReadDevices();
    return false;
}

void SdlBackend::ReadDevices() {
    // The devices' state only: what it means (driving, menus) is the input's bindings'. A key
    // pressed since the last frame counts as down for this one even when it is up again: a
    // quick tap must not fall between two frames.
    int keyCount = 0;
    const Uint8* keys = SDL_GetKeyboardState(&keyCount);
    Input& input = Input::Of(world_);
    for (const auto& [key, scancode] : kKeys)
        input.SetKey(key, keys[scancode] != 0 || keyTaps_[static_cast<std::size_t>(key)]);
    bool other = keyTaps_[static_cast<std::size_t>(dovo::Key::Other)];
    for (int scancode = 0; scancode < keyCount && !other; ++scancode)
        other = keys[scancode] != 0 && KeyOf(scancode) == dovo::Key::Other;
    input.SetKey(dovo::Key::Other, other);
    keyTaps_.fill(false);
    // Raw: the bindings apply the dead zones.
    SDL_GameController* pad = pads_.empty() ? nullptr : pads_.front();
    input.SetPadAxis(PadAxis::LeftX, pad ? Axis(pad, SDL_CONTROLLER_AXIS_LEFTX) : 0);
    input.SetPadAxis(PadAxis::TriggerRight, pad ? Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) : 0);
    input.SetPadAxis(PadAxis::TriggerLeft, pad ? Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) : 0);
    auto button = [pad](SDL_GameControllerButton b) {
        return pad && SDL_GameControllerGetButton(pad, b) != 0;
    };
    input.SetPadButton(PadButton::South, button(SDL_CONTROLLER_BUTTON_A));
    input.SetPadButton(PadButton::East, button(SDL_CONTROLLER_BUTTON_B));
    input.SetPadButton(PadButton::Start, button(SDL_CONTROLLER_BUTTON_START));
}

double SdlBackend::NextDelta() {
    // Screenshot runs step a fixed 1/60 s so a picture shows the same moment on any machine.
    if (!options_.screenshotPath.empty()) return kNominalFrame;
    const auto now = std::chrono::steady_clock::now();
    // True on the first call and on the first after a hold, because PollEvents clears the flag; a
    // ten-minute absence thus counts as 1/60 s.
    if (!clockStarted_) {
        clockStarted_ = true;
        last_ = now;
        return kNominalFrame;
    }
    const double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return delta;
}

bool SdlBackend::Present() {
    int width = 0, height = 0;
    window_->DrawableSize(width, height);
    const QualityProfile quality = options_.quality ? options_.quality() : QualityProfile{};
    session_->Present();
    renderer_->Render(world_, &session_->ui(), width, height, quality);
    ++frames_;
    if (!options_.screenshotPath.empty() &&
        frames_ >= static_cast<std::uint64_t>(std::max(options_.screenshotFrames, 1))) {
        exitCode_ = WriteScreenshot() ? 0 : 1;
        return false;
    }
    window_->Swap();
    Pace();
    if (frames_ == 1) {
        LogInfo("PLATFORM: first frame shown");
        // The sound device opens once the first picture is up: the first frame plays no
        // sound, and opening a device (or finding there is none) takes longer than drawing it.
        audio_ = SdlAudio::Open(mixer_);
    }
    return options_.maxFrames < 0 || frames_ < static_cast<std::uint64_t>(options_.maxFrames);
}

void SdlBackend::Pace() {
    using Clock = std::chrono::steady_clock;
    const bool wasSleeping = pacer_.sleeping();
    const double now = Seconds(Clock::now());
    const double due = pacer_.FrameShown(now);
    if (!wasSleeping && pacer_.sleeping())
        LogDebug("PLATFORM: the display does not wait for vsync; frames are capped by sleeping");
    // Sleeping, not spinning: the time to the next frame is the machine's.
    if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
}

bool SdlBackend::WriteScreenshot() {
    int width = 0, height = 0;
    window_->DrawableSize(width, height);
    const auto pixels = renderer_->ReadPixels(width, height);
    // A drawable with no width or height is refused by WritePng, so it ends as a logged error and
    // exit code 1.
    const std::string error = WritePng(options_.screenshotPath, width, height, pixels.data());
    if (!error.empty()) {
        LogError("PLATFORM: screenshot not written: " + error);
        return false;
    }
    LogInfo("PLATFORM: screenshot written to " + options_.screenshotPath);
    return true;
}

}  // namespace dovo
