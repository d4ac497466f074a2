// The game in its window: it starts and draws its scenes, and what the player taps, clicks and
// touches reaches buttons, test ads and the vehicle's controls.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/adsdk/sdk.h"
#include "engine/adsdk/sdk_run.h"
#include "engine/adsdk/test_ad_view.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/vehicle/drive_controls_view.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"
#include "support/temp_dir.h"
#include "support/ui_probe.h"
#include "support/window_scene.h"
#include "window_support.h"

namespace dovo {
namespace {

using test::Picture;

// The player executable itself, with --screenshot.
class Executable : public testing::Test {
protected:
    // Builds one shell line and runs it to the end. `args` goes in as it stands, so callers put
    // single quotes round each path they pass; the data directory is quoted here. Returns the exit
    // code, or -1 when the command did not exit normally, so a test that expects 0 fails then too.
    int Run(const std::string& args) const {
        // GL drivers keep memory past exit that the leak checker would report.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" +
                                    std::string(DOVO_EXE) + "' --quiet --data-dir '" +
                                    (dir / "data").string() + "' " + args;
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // gtest makes a new fixture object for each test. The player's data directory lies under this
    // one, which keeps saved state away from the user's own.
    dovo::test::TempDir dir{"play"};
};

TEST_F(Executable, StartsDrawsASceneWithItsUiAndWritesTheScreenshot) {
    const auto shot = dir / "showcase.png";
    ASSERT_EQ(Run("--assets '" + std::string(DOVO_FIXTURES) + "/window' --screenshot '" +
                  shot.string() + "' --frames 20"),
              0);
    const Picture p = test::LoadPicture(shot.string());
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    test::KeepPicture(p, "ExecutableShowcase");
    // A picture of one flat colour has a variance of 0, so this fails on an empty window before
    // single pixels are judged.
    EXPECT_GT(p.BrightnessVariance(), 300);
    // The sky behind the city, the green PLAY button of the menu panel, the yellow title.
    const auto* sky = p.At(640, 150);
    // Pixels are red, green, blue in that order. Comparing channels with each other, not with
    // fixed values, leaves room for small shading differences between drivers.
    EXPECT_GT(sky[2], sky[0] + 40);
    const auto* play = p.At(230, 385);
    EXPECT_GT(play[1], play[0] + 80);
    EXPECT_GT(play[1], play[2] + 80);
    EXPECT_GT(p.Dominant(0, 30).count + p.Dominant(1, 30).count, 20000);
}

TEST_F(Executable, StartsWithTheGamesMenuScene) {
    const auto shot = dir / "menu.png";
    ASSERT_EQ(Run("--screenshot '" + shot.string() + "' --frames 5"), 0);
    const Picture p = test::LoadPicture(shot.string());
    test::KeepPicture(p, "ExecutableMenu");
    EXPECT_EQ(p.width, 1280);
    EXPECT_EQ(p.height, 720);
}

// A world in a window, run frame by frame.
class WindowPlay : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        // The result is dropped on purpose: this empties the log so that TearDown judges the lines
        // of this test alone.
        Log::Get().TakeCaptured();
        test::UseDummyAudio();
        adsdk::BeginRun(world, {});
        WindowOptions options;
        options.vsync = false;
        std::string error;
        backend = SdlBackend::Open(world, options, error);
        // A fatal failure in SetUp skips the test body, but TearDown still runs, with `backend`
        // null.
        ASSERT_NE(backend, nullptr) << error;
        backend->window().DrawableSize(width, height);
    }
    void TearDown() override {
        // The backend goes first, so GL errors logged while it shuts down are still among the
        // lines checked below.
        backend.reset();
        for (const std::string& line : Log::Get().TakeCaptured())
            EXPECT_EQ(line.find("GL error"), std::string::npos) << line;
    }
    // One frame as the loop runs it, on a fixed 1/60 s so the game sees the same frames on
    // any machine.
    void Frame() {
        // Events are polled before the step, so what a test has pushed reaches the world in this
        // same frame. ASSERT here leaves Frame() alone; the calling test carries on.
        ASSERT_FALSE(backend->PollEvents());
        world.Step(1.0 / 60);
        backend->Present();
    }
    // The picture of the current state, read back before it is shown.
    Picture Look(const std::string& name) {
        return test::Look(*backend, world, width, height, name);
    }
    // SDL copies the event into its queue, so passing a local one is fine.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Queues a press and a release but runs no frame; nothing reacts until the test calls Frame().
    // The position is cut to whole pixels and sent as a window coordinate, which relies on the
    // window and its drawable having the same size.
    void Click(Vec2 pixel) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = backend->window().id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(pixel.x);
            e.button.y = static_cast<int>(pixel.y);
            Push(e);
        }
    }
    // SDL gives touch positions as fractions of the window, not pixels: x 640 in a 1280 wide
    // window is sent as 0.5. `id` ties a release to its press, so both calls need the same one.
    void Finger(Uint32 type, SDL_FingerID id, Vec2 pixel) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = pixel.x / static_cast<float>(width);
        e.tfinger.y = pixel.y / static_cast<float>(height);
        Push(e);
    }

    // Declared before `backend` so that it is destroyed after it: the backend is opened on this
    // world.
    World world;
    std::unique_ptr<SdlBackend> backend;
    int width = 0, height = 0;
};

TEST_F(WindowPlay, ATapOnAButtonsScreenPositionRunsItsBinding) {
    auto* probe = world.CreateObject("Manager").AddComponent<dovo_test::UiProbe>();
    Canvas& canvas = dovo_test::AddCanvas(world);
    Button& ok = dovo_test::AddButton(world, canvas, "OK", {-300, -150}, {260, 90},
                                      {0.3f, 0.75f, 0.4f, 1}, "OK");
    Binding hit;
    hit.target = &probe->gameObject();
    hit.component = "UiProbe";
    hit.method = "Hit";
    ok.onClick.bindings.push_back(hit);
    Frame();
    const Vec2 at = dovo_test::WindowCentre(*ok.gameObject().GetComponent<RectTransform>(),
                                            static_cast<float>(height));
    const Picture before = Look("ButtonBeforeTap");
    // 100 pixels left of the middle is still inside the 260 wide button (half is 130) and away
    // from its caption. Its green of 0.75 is about 191 of 255, well over the limit.
    EXPECT_GT(before.At(static_cast<int>(at.x) - 100, static_cast<int>(at.y))[1], 150)
        << "the button is drawn where its rectangle is";

    Click(at);
    Frame();
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Hit"});
    // Catches a y axis taken from the wrong edge. It needs a button away from mid-height: in a 720
    // high window y 500 mirrors to 220, but 360 would mirror onto itself.
    Click({at.x, static_cast<float>(height) - at.y});  // its mirror image: nothing there
    Frame();
    Finger(SDL_FINGERDOWN, 3, at);
    Finger(SDL_FINGERUP, 3, at);
    Frame();
    // Exactly two entries: the click and the touch count once each, and the mirrored click added
    // none.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "Hit"}));
}

TEST_F(WindowPlay, ATestAdCardIsDrawnAndATapOnItsCloseButtonClosesIt) {
    test::BuildBoxScene(world);
    adsdk::BannerView banner = adsdk::Sdk::Of(world).CreateBannerView(
        "test/banner", adsdk::AdSize::Banner(), adsdk::AdPosition::Bottom);
    banner.LoadAd({});
    // One second of game time for the banner to load.
    for (int i = 0; i < 60; ++i) Frame();
    const auto strips = adsdk::Sdk::Of(world).GetTestAdScreen(TestAdScreenMetrics(width, height));
    ASSERT_EQ(strips.banners.size(), 1u) << "loaded: it shows";
    const adsdk::PixelRect strip = strips.banners[0].rect;
    // Ad rectangles count y downwards from the top, so the strip's lower end equals the window
    // height.
    EXPECT_EQ(strip.y + strip.height, height) << "at the bottom edge";
    const Picture withBanner = Look("TestAdBanner");
    const auto* inStrip = withBanner.At(strip.x + strip.width / 8, strip.y + strip.height / 2);
    EXPECT_GT(inStrip[0], 220);  // the light strip over the grey ground
    EXPECT_GT(inStrip[2], 220);

    dovo_test::TestAds ads;
    ASSERT_TRUE(ads.ShowInterstitial(world));
    Frame();
    const Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
    const auto shown = adsdk::Sdk::Of(world).GetTestAdScreen(TestAdScreenMetrics(width, height));
    const TestAdLayout layout = LayoutTestAds(shown, screen);
    ASSERT_TRUE(layout.card);
    const Picture card = Look("TestAdCard");
    // The card covers the scene: no green box shows, and the close button is light on dark.
    EXPECT_LT(card.Dominant(1).count, 100);
    const Vec2 close = layout.closeButton.center();
    // Counts the pixels inside the button with red above 200; each comparison adds 0 or 1.
    int light = 0;
    for (int y = static_cast<int>(layout.closeButton.y);
         y < static_cast<int>(layout.closeButton.y + layout.closeButton.height); ++y)
        for (int x = static_cast<int>(layout.closeButton.x);
             x < static_cast<int>(layout.closeButton.x + layout.closeButton.width); ++x)
            light += card.At(x, y)[0] > 200;
    EXPECT_GT(light, 200);

    Click(close);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ads.closed(), 1);
    EXPECT_FALSE(adsdk::Sdk::Of(world).GetTestAdScreen({}).card.has_value());
    const Picture after = Look("TestAdClosed");
    EXPECT_GT(after.Dominant(1).count, 2000) << "the scene shows again";
}

TEST_F(WindowPlay, ARewardedCardShowsItsCountdownAndClosesEarlyWithoutPay) {
    test::BuildBoxScene(world);
    dovo_test::TestAds ads;
    ASSERT_TRUE(ads.ShowRewarded(world));  // the window's cards pay after five seconds
    // Two of the five seconds: the ring is partly filled and the reward is not yet earned, which
    // is why closing now forfeits it.
    for (int i = 0; i < 120; ++i) Frame();
    const auto shown = adsdk::Sdk::Of(world).GetTestAdScreen(TestAdScreenMetrics(width, height));
    ASSERT_TRUE(shown.card.has_value());
    EXPECT_TRUE(shown.card->closeForfeitsReward);
    const Picture card = Look("TestAdRewarded");
    // The countdown ring has filled a part: accent-coloured pixels above the card's middle.
    int accent = 0;
    // Looks through the middle third of the width, x 426 to 851 at 1280. The accent is strong red,
    // medium green and little blue; the upper limit on green keeps white and bright yellow out.
    for (int y = 0; y < height; ++y)
        for (int x = width / 3; x < width * 2 / 3; ++x) {
            const auto* p = card.At(x, y);
            accent += p[0] > 200 && p[1] > 140 && p[1] < 220 && p[2] < 90;
        }
    EXPECT_GT(accent, 500);
    Click(LayoutTestAds(shown, {static_cast<float>(width), static_cast<float>(height)})
              .closeButton.center());
    // With the 120 frames before the click this makes seven seconds, so a countdown still running
    // behind the closed card would have paid by now.
    for (int i = 0; i < 300; ++i) Frame();  // well past the five seconds
    EXPECT_EQ(ads.closed(), 1);
    EXPECT_EQ(ads.rewards(), 0);
}

TEST_F(WindowPlay, OnScreenControlsShowForSchemeZeroAndATouchOnTheGasDrives) {
    VehicleController& truck = dovo_test::AddTruckOnARoad(world);
    Frame();
    ASSERT_EQ(VehicleInput::Of(world).controlScheme(), 0);
    ASSERT_TRUE(backend->session().controlsShown());
    const ControlsFrame& frame = backend->session().controlsFrame();
    const ControlWidget* gas =
        VehicleInput::Of(world).onScreen().Find(ControlWidgetKind::Accelerate);
    ASSERT_NE(gas, nullptr);
    // Worked out before the schemes change and kept as a value; `gas` is not read again after
    // this.
    const DrawRect pedal = ControlRectInWindow(gas->rect, frame);
    // Every control of every scheme is drawn: its middle is lighter or darker than the picture
    // without controls.
    world.time().timeScale = 0;
    const Picture hidden = Look("DriveControlsHidden");
    world.time().timeScale = 1;
    Frame();  // the controls are back
    Picture shown;
    // Counts down so that it ends on scheme 0: the pedal found above is in place again for the
    // touch, and `shown` is left holding that scheme's picture for the check on the held pedal.
    for (int scheme = 3; scheme >= 0; --scheme) {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        ASSERT_TRUE(VehicleInput::Of(world).SetControlScheme(scheme));
        shown = Look("DriveControlsScheme" + std::to_string(scheme));
        for (const ControlWidget& w : VehicleInput::Of(world).onScreen().widgets()) {
            const DrawRect r = ControlRectInWindow(w.rect, frame);
            // Samples halfway across but 30% down: a control at y 500 and 200 high is read at y
            // 560.
            const int x = static_cast<int>(r.x + r.width * 0.5f),
                      y = static_cast<int>(r.y + r.height * 0.3f);
            int diff = 0;
            // Adds up the differences of the three channels, so a change of 11 in each, 33 in all,
            // is enough.
            for (int c = 0; c < 3; ++c) diff += std::abs(shown.At(x, y)[c] - hidden.At(x, y)[c]);
            EXPECT_GT(diff, 30) << "widget " << static_cast<int>(w.kind);
        }
    }

    // No release follows yet, so the finger stays down through the 90 frames, 1.5 seconds of
    // driving.
    Finger(SDL_FINGERDOWN, 11, pedal.center());
    for (int i = 0; i < 90; ++i) Frame();
    EXPECT_GT(truck.speedKmh(), 8);
    const Picture held = Look("DriveControlsHeld");
    EXPECT_NE(held.At(static_cast<int>(pedal.center().x), static_cast<int>(pedal.y + 10))[0],
              shown.At(static_cast<int>(pedal.center().x), static_cast<int>(pedal.y + 10))[0])
        << "the held pedal brightens";
    Finger(SDL_FINGERUP, 11, pedal.center());
    Frame();
    // A single frame after the release must bring the throttle to zero; it may not fade out over
    // several.
    EXPECT_FLOAT_EQ(VehicleInput::Of(world).Current().throttle, 0);
}

}  // namespace
}  // namespace dovo
