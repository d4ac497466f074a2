#pragma once
// One windowed run's link between the world and the window's devices, without SDL: what the
// player touches reaches the game, and what the game shows and plays reaches the screen and
// the speakers. The SDL backend feeds it window events and draws its picture; tests drive it
// directly.
//   - Screen: the drawable size goes to every canvas (Canvas::SetScreenSize) and to the ad
//     stand-in, which lays its banners out on it.
//   - Pointers go through an InputRouter (input_router.h): the test ads first (while the card
//     is up it takes every tap: its close button closes the ad, anywhere else is a click on
//     it; banners take the taps on them), then the vehicle's on-screen controls (touches in
//     reference pixels), then the UI (PointerDown, PointerMove, PointerUp with y flipped; a
//     button that clicks sounds "click"), and a drag that starts on nothing orbits the chase
//     camera.
//   - While the input is covered (a full-screen ad or its notice, engine/input/input.h) only
//     the test ads hear pointers; when a cover comes up every pointer lets go without a click
//     and the on-screen controls release their fingers.
//   - The on-screen controls of the current scheme show while there is a player's vehicle,
//     the game runs (time scale above 0) and the scene's DriveControlsArea, if it has one, is
//     shown; hiding them lets go of their fingers. They lie in the area's rectangle (else the
//     whole window) and draw in its turn among the UI; a finger goes to them only where no
//     UI drawn after the area covers them (a panel opened over the play screen).
//   - The picture of a frame: the canvases (with the controls in their area's turn, or after
//     the canvases without an area), the banners, then the card.
//   - Sound: the mixer follows the audio sources (audio_follower.h), the engine hum pitched
//     by the player's speed.
//   - Hold (the window minimised or unfocused): every pointer, key, pedal and finger lets go
//     and the mixer falls silent; Resume lets it sound again. The world is left as it is.
// Main thread only.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/audio/audio_follower.h"
#include "engine/audio/mixer.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/graphics/ui_draw_list.h"
#include "engine/platform/input_router.h"
#include "engine/vehicle/drive_controls_view.h"

namespace dovo {

class ChaseCamera;
class DriveControlsArea;
class VehicleController;
class World;

class WindowSession {
public:
    /// Degrees the chase camera turns for a drag across the window's height.
    static constexpr float kOrbitDegreesPerHeight = 180;

    /// Links `world` and `mixer` (both must outlive the session).
    WindowSession(World& world, Mixer& mixer);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    /// The window's drawable size in pixels, at start and after every change.
    void SetScreenSize(int width, int height);
    Vec2 screenSize() const { return screen_; }

    /// A pointer (kMousePointer or a finger) in window pixels, origin top-left.
    void PointerDown(PointerId id, Vec2 pixel) { router_.PointerDown(id, pixel); }
    void PointerMove(PointerId id, Vec2 pixel) { router_.PointerMove(id, pixel); }
    void PointerUp(PointerId id, Vec2 pixel) { router_.PointerUp(id, pixel); }

    /// The window went away: everything held lets go and the sound stops.
    void Hold();
    /// The window is back; sound resumes with the next Present.
    void Resume();
    bool holding() const { return holding_; }

    /// After a step: builds the frame's picture (ui()) and brings the sound in line.
    void Present();
    /// The picture built by the last Present; valid until the next one or a world change.
    const UiDrawList& ui() const { return ui_; }
    /// Whether the last Present showed the on-screen controls.
    bool controlsShown() const { return controlsShown_; }
    /// Where the last Present laid the controls out.
    const ControlsFrame& controlsFrame() const { return controlsFrame_; }
    std::size_t pointersDown() const { return router_.pointersDown(); }

private:
    bool OverlayDown(Vec2 pixel);
    void OverlayUp(Vec2 pixel, bool tap);
    bool ControlDown(PointerId id, Vec2 pixel);
    void ControlMove(PointerId id, Vec2 pixel);
    void ControlUp(PointerId id);
    bool UiDown(Vec2 pixel);
    void UiMove(Vec2 pixel);
    void UiUp(Vec2 pixel);
    void Orbit(Vec2 delta);
    void EndOrbit();
    bool Covered() const;
    void ReleaseTouches();
    int TouchId(PointerId id, bool create);
    VehicleController* Player();
    DriveControlsArea* Area();
    bool PlaceControls(VehicleController* player);
    ChaseCamera* FindChaseCamera() const;

    World& world_;
    Mixer& mixer_;
    AudioFollower audio_;
    InputRouter router_;
    UiDrawList ui_;
    Vec2 screen_{1280, 720};
    bool holding_ = false;
    bool controlsShown_ = false;
    ControlsFrame controlsFrame_;
    bool covered_ = false;
    Ref<VehicleController> player_;
    Ref<DriveControlsArea> area_;
    std::vector<std::pair<PointerId, int>> touches_;  // pointers on the controls, by touch id
    int nextTouch_ = 0;
};

}  // namespace dovo
