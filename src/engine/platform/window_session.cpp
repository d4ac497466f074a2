/*
 * Joins a running world to its window: pointer input goes in through the router's targets, and
 * pictures and sound come out in Present. The router asks the targets made in the constructor,
 * which pass a press to the test ads, the on-screen driving controls, the UI or the chase camera.
 * Present settles what is covered and where the controls lie, then draws the canvases, controls
 * and ads; presses that follow are tested against that placement. Hold drops all held input and
 * pauses the mixer until Resume. The world and the mixer are held by reference and must outlive
 * the session.
 */
#include "engine/platform/window_session.h"

#include <algorithm>

#include "engine/adsdk/sdk.h"
#include "engine/adsdk/test_ad_view.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_testing.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_system.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/drive_controls_area.h"
#include "engine/vehicle/drive_controls_view.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"

namespace dovo {
namespace {

constexpr float kClickVolume = 0.6f;

adsdk::TestAdScreen AdsOn(World& world, Vec2 screen) {
    return adsdk::Sdk::Of(world).GetTestAdScreen(
        TestAdScreenMetrics(static_cast<int>(screen.x), static_cast<int>(screen.y)));
}

}  // namespace

WindowSession::WindowSession(World& world, Mixer& mixer)
    : world_(world), mixer_(mixer), audio_(mixer) {
    // The targets capture this session by pointer, so it must stay at the same address for as long
    // as the router can call them.
    InputTargets t;
    t.overlayDown = [this](Vec2 p) { return OverlayDown(p); };
    t.overlayUp = [this](Vec2 p, bool tap) { OverlayUp(p, tap); };
    t.covered = [this] { return Covered(); };
    t.controlDown = [this](PointerId id, Vec2 p) { return ControlDown(id, p); };
    t.controlMove = [this](PointerId id, Vec2 p) { ControlMove(id, p); };
    t.controlUp = [this](PointerId id, Vec2) { ControlUp(id); };
    t.uiDown = [this](Vec2 p) { return UiDown(p); };
    t.uiMove = [this](Vec2 p) { UiMove(p); };
    t.uiUp = [this](Vec2 p) { UiUp(p); };
    t.uiCancel = [this] { PointerCancel(world_); };
    t.orbit = [this](Vec2 d) { Orbit(d); };
    t.orbitEnd = [this] { EndOrbit(); };
    router_.SetTargets(std::move(t));
    // Hands the starting size to the canvases and the ad SDK, so both have one before the first
    // resize arrives.
    SetScreenSize(static_cast<int>(screen_.x), static_cast<int>(screen_.y));
    // Every click the player makes, by pointer or by key, ticks.
    UiSystem::Of(world_).SetClickListener([this] {
        if (!AudioSettings::Of(world_).IsPaused()) mixer_.Play("click", kClickVolume);
    });
}

// The click listener captures this session while the UI system belongs to the world, so it is
// cleared here; a later click would otherwise call into a destroyed object.
WindowSession::~WindowSession() {
    UiSystem::Of(world_).SetClickListener({});
    router_.CancelAll();
    VehicleInput::Of(world_).ReleaseAll();
}

void WindowSession::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) return;  // minimised windows report nothing useful
    screen_ = {static_cast<float>(width), static_cast<float>(height)};
    Canvas::SetScreenSize(world_, screen_.x, screen_.y);
    // The same metrics as AdsOn computes, so the SDK and the ad drawing agree on the screen.
    adsdk::Sdk::Of(world_).SetScreen(TestAdScreenMetrics(width, height));
}

void WindowSession::Hold() {
    holding_ = true;
    router_.CancelAll();
    VehicleInput::Of(world_).ReleaseAll();
    // ReleaseAll has already let go of the vehicle input, so the pairs are only forgotten here,
    // without a TouchUp for each as in ReleaseTouches.
    touches_.clear();
    mixer_.SetPaused(true);
}

void WindowSession::Resume() { holding_ = false; }

void WindowSession::Present() {
    // A cover that came up in this step takes whatever the pointers held: no press begun
    // before it clicks or steers under it.
    const bool covered = Covered();
    // Acts only in the step where the cover appears. Presses begun while it is already up are left
    // alone, so the covering panel itself can be used.
    if (covered && !covered_) {
        router_.CancelAll();
        ReleaseTouches();
    }
    covered_ = covered;

    VehicleController* player = Player();
    const bool show = PlaceControls(player);
    // Controls that vanish, for example when the time scale drops to 0, can't stay pressed: their
    // touches are lifted in the same step.
    if (controlsShown_ && !show) ReleaseTouches();
    controlsShown_ = show;

    ui_.Clear();
    const OnScreenControls& controls = VehicleInput::Of(world_).onScreen();
    // With an area in the scene, the controls are drawn when the canvas walk reaches its object,
    // so later elements lie over them. Without one they are drawn after all canvases. The test ads
    // come last in both cases.
    const GameObject* area = controlsShown_ && area_ ? &area_->gameObject() : nullptr;
    DrawCanvases(world_, ui_, [&](const UiElement& e) {
        if (&e.object == area) DrawDriveControls(controls, controlsFrame_, ui_);
    });
    if (controlsShown_ && !area) DrawDriveControls(controls, controlsFrame_, ui_);
    const adsdk::TestAdScreen ads = AdsOn(world_, screen_);
    DrawTestAds(ads, LayoutTestAds(ads, screen_), ui_);

    // The engine hum sounds the player's speed.
    const float enginePitch = player ? EngineHumPitch(player->speedKmh(), player->topSpeed) : 1.0f;
    if (!holding_) audio_.Follow(world_, enginePitch);
}

// --- Pointers ------------------------------------------------------------------------------

bool WindowSession::Covered() const {
    const Input* input = Input::Find(world_);
    return input && input->Covered(world_);
}

bool WindowSession::OverlayDown(Vec2 pixel) {
    // A banner counts as hit as well, although OverlayUp does nothing for it.
    return HitTestAdsOnScreen(world_, screen_, pixel) != TestAdTap::None;
}

void WindowSession::OverlayUp(Vec2 pixel, bool tap) {
    if (!tap) return;
    adsdk::Sdk& sdk = adsdk::Sdk::Of(world_);
    // Hit-tested anew at the release point, so what lies under the pointer then decides, not what
    // was pressed.
    switch (HitTestAdsOnScreen(world_, screen_, pixel)) {
        case TestAdTap::Close:
            sdk.CloseAd();
            break;
        case TestAdTap::Card:
            sdk.ClickAd();
            break;
        case TestAdTap::Banner:
        case TestAdTap::None:
            break;
    }
}

// Gives the vehicle input's touch number for a pointer, or -1 when it has none and `create` is
// false. A pointer already listed keeps its number.
int WindowSession::TouchId(PointerId id, bool create) {
    for (const auto& [pointer, touch] : touches_)
        if (pointer == id) return touch;
    if (!create) return -1;
    const int touch = nextTouch_;
    // After 1073741824 the count goes back to 0, well short of int overflow, so it never runs into
    // the negative numbers that mean no touch.
    nextTouch_ = nextTouch_ == 1 << 30 ? 0 : nextTouch_ + 1;
    touches_.emplace_back(id, touch);
    return touch;
}

bool WindowSession::ControlDown(PointerId id, Vec2 pixel) {
    if (!controlsShown_) return false;
    VehicleInput& input = VehicleInput::Of(world_);
    if (!ControlAt(input.onScreen(), pixel, controlsFrame_)) return false;
    // A panel over the play screen keeps its taps, wherever the controls lie under it.
    if (const DriveControlsArea* area = area_.Get();
        area && UiCoveredAbove(world_, area->gameObject(), ScreenPointFromWindow(pixel, screen_.y)))
        return false;
    // The touch number is made only after every check has passed, so a refused press leaves no
    // entry and its later moves and release do nothing here.
    input.TouchDown(TouchId(id, true), WindowToControlPoint(pixel, controlsFrame_));
    return true;
}

void WindowSession::ControlMove(PointerId id, Vec2 pixel) {
    const int touch = TouchId(id, false);
    if (touch >= 0)
        VehicleInput::Of(world_).TouchMove(touch, WindowToControlPoint(pixel, controlsFrame_));
}

void WindowSession::ControlUp(PointerId id) {
    const int touch = TouchId(id, false);
    if (touch < 0) return;
    VehicleInput::Of(world_).TouchUp(touch);
    std::erase_if(touches_, [id](const auto& t) { return t.first == id; });
}

void WindowSession::ReleaseTouches() {
    for (const auto& [pointer, touch] : touches_) VehicleInput::Of(world_).TouchUp(touch);
    touches_.clear();
}

bool WindowSession::UiDown(Vec2 pixel) {
    return dovo::PointerDown(world_, ScreenPointFromWindow(pixel, screen_.y)).object != nullptr;
}

void WindowSession::UiMove(Vec2 pixel) {
    dovo::PointerMove(world_, ScreenPointFromWindow(pixel, screen_.y));
}

void WindowSession::UiUp(Vec2 pixel) {
    dovo::PointerUp(world_, ScreenPointFromWindow(pixel, screen_.y));
}

void WindowSession::Orbit(Vec2 delta) {
    ChaseCamera* camera = FindChaseCamera();
    if (!camera) return;
    // The vehicle turns with the finger: a drag to the right swings the camera round to the
    // vehicle's left, a drag down lifts the camera over it.
    const float k = kOrbitDegreesPerHeight / std::max(screen_.y, 1.0f);
    camera->Orbit(delta.x * k, delta.y * k);
}

void WindowSession::EndOrbit() {
    if (ChaseCamera* camera = FindChaseCamera()) camera->EndOrbit();
}

// --- Lookups -------------------------------------------------------------------------------

VehicleController* WindowSession::Player() {
    // A marked vehicle wins over the remembered one, which is reused only while it is active and
    // enabled.
    if (VehicleController* marked = VehicleController::Marked(world_)) return marked;
    // Searching the hierarchy every frame costs a walk of every object: keep the one found.
    VehicleController* found = player_.Get();
    if (!found || !found->isActiveAndEnabled()) {
        found = VehicleController::Player(world_);
        player_ = found;
    }
    return found;
}

DriveControlsArea* WindowSession::Area() {
    DriveControlsArea* found = area_.Get();
    if (found) return found;
    // A scene without an area pays for this walk only while a vehicle is about.
    const auto areas = world_.FindObjectsOfType<DriveControlsArea>(true);
    area_ = areas.empty() ? nullptr : areas.front();
    return area_.Get();
}

bool WindowSession::PlaceControls(VehicleController* player) {
    // Written as a negated comparison so that a time scale that is not a number also hides the
    // controls.
    if (!player || !(world_.time().timeScale > 0)) return false;
    const std::optional<ControlsFrame> frame = ControlsFrameIn(Area(), screen_);
    if (!frame) return false;
    // Kept from the last successful placement; Present, ControlDown and ControlMove all read it,
    // so drawing and hits agree.
    controlsFrame_ = *frame;
    VehicleInput::Of(world_).SetControlsLayoutWidth(controlsFrame_.layoutWidth());
    return true;
}

ChaseCamera* WindowSession::FindChaseCamera() const {
    // The active camera's own chase camera comes first; another enabled one is taken only when
    // that camera has none in use.
    if (const Camera* camera = Camera::Active(world_))
        if (auto* chase = camera->gameObject().GetComponent<ChaseCamera>();
            chase && chase->isActiveAndEnabled())
            return chase;
    for (ChaseCamera* chase : world_.FindObjectsOfType<ChaseCamera>())
        if (chase->enabled()) return chase;
    return nullptr;
}

}  // namespace dovo
