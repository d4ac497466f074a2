/*
 * Drives a whole window session without a real window: pointer events in window pixels go in, and
 * the tests read back clicks, vehicle input, mixer voices, ad callbacks and the draw list. The
 * fixture shares one world and one mixer with the session, and world time moves only through
 * Frame. Where a test reads a position out of the layout, a Frame has run first, since that is
 * when the session catches up with the scene. The last test needs no session and checks the
 * layout, hit test and density of the test ads by themselves.
 */
#include "engine/platform/window_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/adsdk/sdk_run.h"
#include "engine/adsdk/test_ad_view.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input_cover.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/drive_controls_area.h"
#include "engine/vehicle/drive_controls_view.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"
#include "support/window_scene.h"

namespace dovo {
namespace {

using dovo_test::AddButton;
using dovo_test::AddCanvas;
using dovo_test::WindowCentre;

// A 1600x900 window (the canvases scale by 1.25) over a world on the ad stand-in.
class WindowSessionTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        adsdk::BeginRun(world, {});
        session.SetScreenSize(1600, 900);
    }
    // The world steps before the session presents, so what is shown and pressed belongs to the
    // step just taken. A test that changes the scene calls this before it looks at the controls or
    // the draw list again.
    void Frame() {
        world.Step(1.0 / 60);
        session.Present();
    }
    // Down and up come at one pixel with no frame between them. A button's click is counted as
    // soon as this returns, while the ad tests run a Frame before they read their counts.
    void Tap(Vec2 pixel, PointerId id = kMousePointer) {
        session.PointerDown(id, pixel);
        session.PointerUp(id, pixel);
    }
    // A widget's rect is in the controls' own units, and controlsFrame() maps it to window pixels,
    // so the answer holds only for the current layout. A widget that is not there gives (-1, -1),
    // which lies outside the window.
    Vec2 PedalCentre(ControlWidgetKind kind) {
        const ControlWidget* w = VehicleInput::Of(world).onScreen().Find(kind);
        return w ? ControlRectInWindow(w->rect, session.controlsFrame()).center() : Vec2{-1, -1};
    }

    World world;
    Mixer mixer{8000};
    // Declared after the world and the mixer it is built from, so it is made last and destroyed
    // first.
    WindowSession session{world, mixer};
};

TEST_F(WindowSessionTest, TapsPressTheButtonUnderThemAndClick) {
    Canvas& canvas = AddCanvas(world);
    Button& ok = AddButton(world, canvas, "OK", {200, -100}, {240, 80}, Color::White(), "OK");
    std::vector<std::string> clicks;
    ok.onClick.AddListener([&] { clicks.push_back("OK"); });
    Frame();
    EXPECT_EQ(Canvas::ScreenSize(world), Vec2(1600, 900));
    const Vec2 at = WindowCentre(*ok.gameObject().GetComponent<RectTransform>(), 900);
    // The button's centre lands at 800 + 250 = 1050 across and 450 + 125 = 575 down.
    EXPECT_NEAR(at.x, 800 + 200 * 1.25f, 0.01f);  // y up in the canvas, down in the window
    EXPECT_NEAR(at.y, 450 + 100 * 1.25f, 0.01f);

    Tap(at);
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(mixer.playingCount(), 1u) << "a click sounds";
    // The button is 80 * 1.25 = 100 pixels high, from 525 to 625, so the mirrored point at 325
    // misses it. Its right edge is at 1050 + 150 = 1200, so the drag that ends at 1350 lets go
    // outside it.
    Tap({at.x, 900 - at.y});                 // the point mirrored: nothing there
    session.PointerDown(kMousePointer, at);  // pressed, then dragged off before release
    session.PointerMove(kMousePointer, {at.x + 300, at.y});
    session.PointerUp(kMousePointer, {at.x + 300, at.y});
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(WindowSessionTest, AKeyThatPressesAButtonClicksLikeATap) {
    Canvas& canvas = AddCanvas(world);
    Button& ok = AddButton(world, canvas, "OK", {0, 0}, {240, 80}, Color::White(), "OK");
    ok.gameObject().AddComponent<KeyShortcut>()->actions = {Action::Confirm};
    int clicks = 0;
    ok.onClick.AddListener([&] { ++clicks; });
    Input& input = Input::Of(world);
    // No Frame runs here: the test takes the two steps by hand, and the key has to pass through
    // NextFrame before the shortcuts look for it. The session gets no pointer event either, so the
    // sound must come from the click itself.
    input.SetKey(Key::Return, true);
    input.NextFrame();  // the frame's input step, then the UI's
    PressKeyShortcuts(world);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(mixer.playingCount(), 1u) << "a key's click sounds too";
}

TEST_F(WindowSessionTest, OnScreenControlsShowWithAPlayersVehicleAndDriveIt) {
    Frame();
    EXPECT_FALSE(session.controlsShown()) << "no vehicle: the menu shows no pedals";
    VehicleController& truck = dovo_test::AddTruckOnARoad(world);
    auto* hum = truck.gameObject().AddComponent<AudioSource>();
    hum->clip = "engine";
    hum->loop = true;
    hum->Play();
    Frame();
    ASSERT_TRUE(session.controlsShown());
    // Finds the hum by its clip name, as the test does not know which voice it was given. If no
    // voice plays it the answer is 0, which fails the checks below.
    const auto humPitch = [this] {
        for (Mixer::Voice v = 1; v < 16; ++v)
            if (auto state = mixer.State(v); state && state->clip == "engine") return state->pitch;
        return 0.0f;
    };
    EXPECT_NEAR(humPitch(), 0.8f, 0.01f) << "standing: the engine idles";
    EXPECT_EQ(VehicleInput::Of(world).controlScheme(), 0);

    const Vec2 gas = PedalCentre(ControlWidgetKind::Accelerate);
    EXPECT_GT(gas.x, 1600 * 0.8f);  // bottom right
    EXPECT_GT(gas.y, 900 * 0.6f);
    // Two pointers with ids of their own hold two widgets at once. Lifting finger 8 later must end
    // the steering and leave the throttle of finger 7 alone.
    session.PointerDown(7, gas);
    session.PointerDown(8, PedalCentre(ControlWidgetKind::SteerLeft));  // a second finger
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 1);
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().steer, -1);
    // One second of world time with the pedal held, enough to pass 5 km/h. The test never sets the
    // pitch, so its rise has to come from the frames.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_GT(truck.speedKmh(), 5);
    EXPECT_TRUE(VehicleInput::Of(world).onScreen().Find(ControlWidgetKind::Accelerate)->pressed);
    EXPECT_NEAR(humPitch(), EngineHumPitch(truck.speedKmh(), truck.topSpeed), 0.01f);
    EXPECT_GT(humPitch(), 0.85f);

    session.PointerUp(8, PedalCentre(ControlWidgetKind::SteerLeft));
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().steer, 0);
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 1);

    world.time().timeScale = 0;  // paused: the pedals go and let go
    Frame();
    EXPECT_FALSE(session.controlsShown());
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 0);
    // The finger's own up comes after the controls have already let go. It must neither press
    // anything again nor leave a pointer counted as down.
    session.PointerUp(7, gas);
    world.time().timeScale = 1;
    Frame();
    EXPECT_TRUE(session.controlsShown());
    EXPECT_EQ(session.pointersDown(), 0u);
}

// A scene's controls area: the controls lie in it and draw in its turn, so a panel drawn later
// covers them and keeps the fingers off them; an area scaled to nothing has no controls.
TEST_F(WindowSessionTest, OnScreenControlsLieInTheirAreaAndUnderLaterPanels) {
    Canvas& canvas = AddCanvas(world);
    GameObject& area = world.CreateObject("ControllerButtons", &canvas.transform());
    area.AddComponent<DriveControlsArea>();
    // Far larger than the window, so wherever the pedal lies the panel is over it. It is inactive
    // until the pedal has been measured.
    Button& panel = AddButton(world, canvas, "Panel", {0, 0}, {4000, 4000}, Color::White(), "");
    panel.gameObject().SetActive(false);
    int panelTaps = 0;
    panel.onClick.AddListener([&] { ++panelTaps; });
    dovo_test::AddTruckOnARoad(world);
    Frame();
    ASSERT_TRUE(session.controlsShown());
    const Vec2 gas = PedalCentre(ControlWidgetKind::Accelerate);
    const DrawRect pedal = ControlRectInWindow(
        VehicleInput::Of(world).onScreen().Find(ControlWidgetKind::Accelerate)->rect,
        session.controlsFrame());
    // Controls scale with the window's height against 1080: the pedal's 300 units become 250
    // pixels and its margin of 60 becomes 50.
    EXPECT_NEAR(pedal.height, 300 * 900 / 1080.0f, 0.01f);
    EXPECT_NEAR(1600 - (pedal.x + pedal.width), 60 * 900 / 1080.0f, 0.01f) << "at its edge";

    panel.gameObject().SetActive(true);
    Frame();
    ASSERT_TRUE(session.controlsShown());
    const auto& items = session.ui().items;
    ASSERT_FALSE(items.empty());
    EXPECT_TRUE(std::holds_alternative<UiImageDraw>(items.back()))
        << "the panel draws last, over the controls";
    Tap(gas, 3);
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 0) << "the panel keeps the tap";
    EXPECT_EQ(panelTaps, 1);
    // Out of the way again, or it would also catch the press on the pedal further down.
    panel.gameObject().SetActive(false);

    // 4:3 at the same height: the pedal keeps its size and its distance from the right edge.
    session.SetScreenSize(1200, 900);
    Frame();
    const DrawRect narrow = ControlRectInWindow(
        VehicleInput::Of(world).onScreen().Find(ControlWidgetKind::Accelerate)->rect,
        session.controlsFrame());
    // The height is still 900, so the scale is too. Only the right edge has moved, from 1600 to
    // 1200, and the pedal has moved with it.
    EXPECT_FLOAT_EQ(narrow.width, pedal.width);
    EXPECT_NEAR(1200 - (narrow.x + narrow.width), 60 * 900 / 1080.0f, 0.01f);
    session.PointerDown(4, narrow.center());
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 1);

    // The finger from above is still on the pedal here, so the frame that hides the controls must
    // also release the throttle.
    area.transform().SetLocalScale({0, 0, 1});  // as the game hides its controls at a pickup
    Frame();
    EXPECT_FALSE(session.controlsShown());
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 0) << "hiding lets go";
    session.PointerUp(4, narrow.center());
}

TEST_F(WindowSessionTest, HoldingLetsGoOfEverythingAndSilences) {
    dovo_test::AddTruckOnARoad(world);
    Frame();
    session.PointerDown(1, PedalCentre(ControlWidgetKind::Accelerate));
    // Steering comes from the keyboard and throttle from a finger, so Hold has to clear both
    // sources. A key let go while the window is away may never be reported, and the truck would go
    // on steering.
    VehicleInput::Of(world).SetKey(DriveKey::Right, true);
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 1);
    session.Hold();
    EXPECT_TRUE(mixer.paused());
    EXPECT_EQ(session.pointersDown(), 0u);
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 0);
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().steer, 0);
    session.Resume();
    Frame();
    EXPECT_FALSE(mixer.paused());
}

TEST_F(WindowSessionTest, DragsOnNothingOrbitTheChaseCamera) {
    dovo_test::AddTruckOnARoad(world);
    ChaseCamera* camera = world.FindObjectOfType<ChaseCamera>();
    ASSERT_NE(camera, nullptr);
    camera->orbitReturnDelay = 0;
    Frame();
    // Half the window's height to the right and a tenth down, from the middle of the road.
    session.PointerDown(kMousePointer, {800, 300});
    // 450 pixels of the 900 high window give 90 and 90 pixels give 18, which is 0.2 a pixel. The
    // whole distance from the press counts, with nothing taken off for the slop.
    session.PointerMove(kMousePointer, {800 + 450, 300 + 90});
    session.PointerUp(kMousePointer, {800 + 450, 300 + 90});
    // Without smoothing, the single frame below is enough to reach the full angles.
    camera->orbitSmoothing = 0;
    Frame();
    EXPECT_NEAR(camera->orbitX(), 90, 0.01f);  // the truck turns with the finger
    EXPECT_NEAR(camera->orbitY(), 18, 0.01f);  // and the camera rises over it
}

TEST_F(WindowSessionTest, TheTestAdCardTakesEveryTapAndItsCloseButtonClosesIt) {
    Canvas& canvas = AddCanvas(world);
    Button& behind = AddButton(world, canvas, "Behind", {0, 0}, {1280, 720}, Color::White(), "");
    int pressed = 0;
    behind.onClick.AddListener([&] { ++pressed; });
    dovo_test::TestAds ads;
    ASSERT_TRUE(ads.ShowInterstitial(world));
    Frame();
    // The layout is worked out here from the same metrics and window size as the session's, so its
    // rects can be used as places to tap.
    const auto screen = adsdk::Sdk::Of(world).GetTestAdScreen(TestAdScreenMetrics(1600, 900));
    const TestAdLayout layout = LayoutTestAds(screen, {1600, 900});
    ASSERT_TRUE(layout.card);
    // The card is the last thing drawn, and its backdrop covers the window.
    bool coversWindow = false;
    for (const auto& item : session.ui().items)
        if (const auto* image = std::get_if<UiImageDraw>(&item))
            coversWindow =
                coversWindow || session.ui().vertices[image->first + 2].position == Vec2(1600, 0);
    EXPECT_TRUE(coversWindow);

    Tap({800, 450});  // on the card: a click on the ad, not on the button behind it
    Frame();
    EXPECT_EQ(ads.clicked(), 1);
    EXPECT_EQ(pressed, 0);
    Tap(layout.closeButton.center());
    Frame();
    EXPECT_EQ(ads.closed(), 1);
    EXPECT_FALSE(adsdk::Sdk::Of(world).GetTestAdScreen({}).card.has_value());
    Tap({800, 450});  // the card is gone: the button takes taps again
    EXPECT_EQ(pressed, 1);
}

TEST_F(WindowSessionTest, ACoverTakesThePointersFromTheUiAndLetsGoOfAPressHeldAsItCame) {
    // Registers the check that looks for a shown cover. After that, switching the notice on and
    // off is enough to block and free the pointers.
    Input::Of(world).AddCover(InputCoverShown);
    Canvas& canvas = AddCanvas(world);
    Button& ok = AddButton(world, canvas, "OK", {0, 0}, {240, 80}, Color::White(), "OK");
    int clicks = 0;
    ok.onClick.AddListener([&] { ++clicks; });
    GameObject& notice = world.CreateObject("Notice");
    notice.AddComponent<InputCover>();
    notice.SetActive(false);
    Frame();
    const Vec2 at = WindowCentre(*ok.gameObject().GetComponent<RectTransform>(), 900);

    session.PointerDown(kMousePointer, at);  // held on the button as the notice comes up
    notice.SetActive(true);
    Frame();
    // Both this release and the fresh tap after it fall on the button, and neither may click while
    // the notice is up.
    session.PointerUp(kMousePointer, at);
    Tap(at);
    EXPECT_EQ(clicks, 0);
    notice.SetActive(false);
    Frame();
    Tap(at);
    EXPECT_EQ(clicks, 1) << "the button takes taps again once the notice is gone";
}

TEST_F(WindowSessionTest, ARewardedCardClosedEarlyPaysNothing) {
    adsdk::Settings settings = adsdk::Sdk::Of(world).GetSettings();
    settings.autoEarn = true;
    settings.autoEarnDelay = 3;
    adsdk::Sdk::Of(world).SetSettings(settings);
    dovo_test::TestAds ads;
    ASSERT_TRUE(ads.ShowRewarded(world));
    Frame();
    const auto screen = adsdk::Sdk::Of(world).GetTestAdScreen(TestAdScreenMetrics(1600, 900));
    ASSERT_TRUE(screen.card.has_value());
    EXPECT_TRUE(screen.card->closeForfeitsReward);
    Tap(LayoutTestAds(screen, {1600, 900}).closeButton.center());
    // Four seconds, one more than the earning delay, so a reward left pending by the closed card
    // would have been paid by now.
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_EQ(ads.closed(), 1);
    EXPECT_EQ(ads.rewards(), 0);

    ASSERT_TRUE(ads.ShowRewarded(world));
    for (int i = 0; i < 200; ++i) Frame();  // past the three seconds: it pays by itself
    EXPECT_EQ(ads.rewards(), 1);
}

TEST(TestAdView, LayoutAndTapsFollowTheScreen) {
    adsdk::TestAdScreen ads;
    adsdk::TestBannerStrip strip;
    strip.rect = {480, 620, 320, 100};
    ads.banners.push_back(strip);
    TestAdLayout layout = LayoutTestAds(ads, {1280, 720});
    EXPECT_FALSE(layout.card);
    // The strip spans 480 to 800 across and 620 to 720 down, so this point is on it and the next
    // is far above.
    EXPECT_EQ(HitTestAds(layout, {600, 700}), TestAdTap::Banner);
    EXPECT_EQ(HitTestAds(layout, {600, 100}), TestAdTap::None);

    ads.card = adsdk::TestAdCard{};
    layout = LayoutTestAds(ads, {1280, 720});
    EXPECT_EQ(HitTestAds(layout, layout.closeButton.center()), TestAdTap::Close);
    EXPECT_EQ(HitTestAds(layout, {600, 700}), TestAdTap::Card) << "the card is over the banner";
    // Beyond 1088 across and above 108 down: the top right corner.
    EXPECT_GT(layout.closeButton.x, 1280 * 0.85f);
    EXPECT_LT(layout.closeButton.y, 720 * 0.15f);

    // The short side is 360 dp, never less than a pixel a dp.
    EXPECT_FLOAT_EQ(TestAdScreenMetrics(1280, 720).density, 2);
    EXPECT_FLOAT_EQ(TestAdScreenMetrics(720, 1280).density, 2);
    EXPECT_FLOAT_EQ(TestAdScreenMetrics(320, 200).density, 1);
}

}  // namespace
}  // namespace dovo
