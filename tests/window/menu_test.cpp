// The real main menu in its window: from the title panel into a level by mouse clicks on the
// buttons as they are drawn, the way a player gets into the game from a fresh install.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/adsdk/sdk.h"
#include "engine/adsdk/test_ad_view.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "support/temp_dir.h"
#include "support/window_scene.h"
#include "window_support.h"

namespace dovo {
namespace {

using test::Picture;

class MenuInTheWindow : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        test::UseDummyAudio();
        AppOptions options;
        options.quiet = true;
        options.dataDir = dir_.string();
        app_ = std::make_unique<App>(options);
        std::string error;
        ASSERT_EQ(app_->Start(error), 0) << error;
        WindowOptions window;
        window.vsync = false;
        backend_ = SdlBackend::Open(app_->world(), window, error);
        ASSERT_NE(backend_, nullptr) << error;
        backend_->window().DrawableSize(width_, height_);
    }
    void TearDown() override {
        backend_.reset();
        app_.reset();
        for (const std::string& line : Log::Get().TakeCaptured())
            EXPECT_EQ(line.find("GL error"), std::string::npos) << line;
    }
    // One frame as the window runs it, on a fixed 1/60 s; `draw` false leaves the picture
    // out (software GL under the sanitizers is slow, and waits need no pictures).
    void Frame(bool draw = true) {
        ASSERT_FALSE(backend_->PollEvents());
        app_->Frame(1.0 / 60);
        EXPECT_EQ(app_->scenes().TakeLoadError(), "");
        if (draw) backend_->Present();
    }
    void Frames(double seconds) {
        const int n = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 1; i <= n; ++i) Frame(i % 15 == 0 || i == n);
    }
    bool Active(const std::string& path) {
        GameObject* go = app_->world().FindByPath(path);
        return go && go->activeInHierarchy();
    }
    // Where the object at `path` is drawn: the centre of its rectangle in window pixels.
    Vec2 CentreOf(const std::string& path) {
        GameObject* go = app_->world().FindByPath(path);
        const RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rect) ADD_FAILURE() << "no rectangle at " << path;
        return rect ? dovo_test::WindowCentre(*rect, static_cast<float>(height_)) : Vec2{};
    }
    Picture Look(const std::string& name) {
        return test::Look(*backend_, app_->world(), width_, height_, name);
    }
    void Click(Vec2 pixel) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = backend_->window().id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(pixel.x);
            e.button.y = static_cast<int>(pixel.y);
            SDL_PushEvent(&e);
        }
        Frame();
        Frame();
    }
    // Clicks the button at `path` where the picture shows it: its middle must be drawn in the
    // button's colour (mostly `channel`: 0 red, 1 green, 2 blue), not in what lies behind.
    void ClickDrawn(const std::string& path, int channel, const std::string& shot) {
        SCOPED_TRACE(path);
        const Vec2 at = CentreOf(path);
        const Picture p = Look(shot);
        // Near the left edge, clear of the caption's letters (the canvas is drawn 1:1 at
        // 1280x720).
        const float half =
            app_->world().FindByPath(path)->GetComponent<RectTransform>()->sizeDelta.x / 2;
        const std::uint8_t* px = p.At(static_cast<int>(at.x - half * 0.8f), static_cast<int>(at.y));
        const int others = (px[(channel + 1) % 3] + px[(channel + 2) % 3]) / 2;
        EXPECT_GT(px[channel], others + 30)
            << "drawn colour " << int(px[0]) << "," << int(px[1]) << "," << int(px[2]);
        Click(at);
    }

    dovo::test::TempDir temp_{"menu-window"};
    std::filesystem::path dir_ = temp_ / "data";
    std::unique_ptr<App> app_;
    std::unique_ptr<SdlBackend> backend_;
    int width_ = 0, height_ = 0;
};

TEST_F(MenuInTheWindow, MouseClicksOnTheDrawnButtonsLeadFromTheTitleIntoALevel) {
    Frames(1);  // the loading cover of a run's first visit: a tap on it is answered
    Click(CentreOf("Canvas/LoadingPanel"));
    EXPECT_TRUE(Active("Canvas/LoadingPanel/WaitNotice"));
    Frames(4.2);
    ASSERT_TRUE(Active("Canvas/MainPanel"));
    ClickDrawn("Canvas/MainPanel/PlayButton", 1, "MenuTitle");
    ASSERT_TRUE(Active("Canvas/VehicleSelectionPanel"));
    ClickDrawn("Canvas/VehicleSelectionPanel/NextButton", 1, "MenuShowroom");
    ASSERT_TRUE(Active("Canvas/ModeSelectionPanel"));
    // The level mode's card is light; its pick shows as the gold rim round it.
    Click(CentreOf("Canvas/ModeSelectionPanel/LevelModeButton"));
    EXPECT_EQ(app_->store()->GetInt("CurrentMode"), 1);
    EXPECT_TRUE(Active("Canvas/ModeSelectionPanel/LevelModeButton/Chosen"));
    ClickDrawn("Canvas/ModeSelectionPanel/PlayModeButton", 1, "MenuMode");
    ASSERT_TRUE(Active("Canvas/LevelSelectionPanel"));
    Frames(1);                                                  // the grid rises into place
    Click(CentreOf("Canvas/LevelSelectionPanel/Grid/Level2"));  // locked: it says so
    EXPECT_TRUE(Active("Canvas/LevelSelectionPanel/LockedNotice"));
    ClickDrawn("Canvas/LevelSelectionPanel/Grid/Level1", 1, "MenuGrid");
    EXPECT_EQ(app_->store()->GetInt("SelectedLevel"), 1);
    ClickDrawn("Canvas/LevelSelectionPanel/PlayLevelButton", 1, "MenuGridPlay");
    ASSERT_TRUE(Active("Canvas/LoadingPanel"));

    // 5 s on the cover, then the interstitial's card: the player closes it by its button.
    const Vec2 screen{static_cast<float>(width_), static_cast<float>(height_)};
    for (int i = 0; i < 60 * 8 && !adsdk::Sdk::Of(app_->world())
                                       .GetTestAdScreen(TestAdScreenMetrics(width_, height_))
                                       .card.has_value();
         ++i)
        Frame(i % 15 == 0);
    const auto ads =
        adsdk::Sdk::Of(app_->world()).GetTestAdScreen(TestAdScreenMetrics(width_, height_));
    ASSERT_TRUE(ads.card.has_value()) << "the interstitial before the level";
    Look("MenuInterstitial");
    Click(LayoutTestAds(ads, screen).closeButton.center());
    for (int i = 0; i < 60 * 5 && app_->scenes().activeSceneName() != "DovovOzuzuGameplay"; ++i)
        Frame(i % 15 == 0);
    EXPECT_EQ(app_->scenes().activeSceneName(), "DovovOzuzuGameplay");
    Frames(0.5);
    Look("MenuIntoTheLevel");
}

}  // namespace
}  // namespace dovo
