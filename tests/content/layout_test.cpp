// The layout of both real scenes, panel by panel, as a window would show it: each state is
// played to headless and then laid out at four screen shapes (16:9, 4:3, 21:9 and a phone held
// sideways, 19.5:9) with the banners that state shows. In none of them does a text, a button or
// a driving control lie under a banner or past the screen's edge, a driving control over a text
// or a button, or a driving control over a shown panel where a finger could still reach it.
//
// What a panel's dimmed backdrop covers (the play screen under the pause panel) is out of play
// and need not keep clear of the banners; everything drawn from the last full-screen backdrop
// on must.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/adsdk/test_ad_view.h"
#include "engine/audio/mixer.h"
#include "engine/core/game_object.h"
#include "engine/platform/window_session.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_testing.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/vehicle/drive_controls_area.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay/gameplay_run.h"
#include "state/run_flags.h"

namespace {

using dovo::WindowBox;

struct Shape {
    int width, height;
    const char* name;
};
constexpr Shape kShapes[] = {
    {1280, 720, "16:9"}, {1024, 768, "4:3"}, {2520, 1080, "21:9"}, {2340, 1080, "19.5:9"}};

struct Placed {
    std::string what;
    WindowBox box;
};

std::string Describe(const WindowBox& b) {
    std::ostringstream out;
    out << "(" << std::lround(b.left) << "," << std::lround(b.top) << " to " << std::lround(b.right)
        << "," << std::lround(b.bottom) << ")";
    return out.str();
}

// Half a pixel in from each side: boxes that only touch, or meet after rounding, do not count.
WindowBox Inset(WindowBox b) {
    return {b.left + 0.5f, b.top + 0.5f, b.right - 0.5f, b.bottom - 0.5f};
}

bool Readable(const dovo::Text& t) { return t.enabled() && !t.text.empty() && t.color.a > 0; }

// A picture that takes taps and covers the whole screen: a panel's backdrop, a loading cover.
bool IsBackdrop(const dovo::UiElement& e, const WindowBox& box, dovo::Vec2 screen) {
    const auto* image = e.object.GetComponent<dovo::Image>();
    if (!image || !image->enabled() || !image->raycastTarget) return false;
    return box.left <= 0.5f && box.top <= 0.5f && box.right >= screen.x - 0.5f &&
           box.bottom >= screen.y - 0.5f;
}

// What one state shows at one screen shape.
struct Screen {
    std::vector<Placed> banners;
    std::vector<Placed> seen;  // texts, buttons and sliders drawn from the last backdrop on
    bool controlsUnderBackdrop = false;
};

class LayoutTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        game::RunFlags::Reset();
        run_ = std::make_unique<GameplayRun>(dir_, "", 20);
        session_ = std::make_unique<dovo::WindowSession>(run_->world(), mixer_);
    }
    void TearDown() override {
        session_.reset();
        run_.reset();
        game::RunFlags::Reset();
        GameplayTest::TearDown();
    }

    static dovo::Vec2 size(const Shape& shape) {
        return {static_cast<float>(shape.width), static_cast<float>(shape.height)};
    }

    Screen Look(const Shape& shape) {
        session_->SetScreenSize(shape.width, shape.height);
        session_->Present();
        Screen s;
        const auto ads = dovo::adsdk::Sdk::Of(run_->world())
                             .GetTestAdScreen(dovo::TestAdScreenMetrics(shape.width, shape.height));
        for (const auto& b : ads.banners) {
            const auto& r = b.rect;
            s.banners.push_back(
                {"banner " + b.unitId,
                 {static_cast<float>(r.x), static_cast<float>(r.y),
                  static_cast<float>(r.x + r.width), static_cast<float>(r.y + r.height)}});
        }
        bool areaSeen = false;
        dovo::VisitUi(run_->world(), [&](const dovo::UiElement& e) {
            const WindowBox box = dovo::WindowBoxOf(e.layout, size(shape).y);
            // A backdrop that takes taps (the loading cover answers one) is no control of
            // its own: it lies under every banner by design.
            if (IsBackdrop(e, box, size(shape))) {
                s.seen.clear();
                s.controlsUnderBackdrop = areaSeen;
                return;
            }
            if (e.object.GetComponent<dovo::DriveControlsArea>()) areaSeen = true;
            if (!(box.width() > 0) || !(box.height() > 0)) return;
            const auto* text = e.object.GetComponent<dovo::Text>();
            const auto* button = e.object.GetComponent<dovo::Button>();
            const auto* slider = e.object.GetComponent<dovo::Slider>();
            if ((text && Readable(*text)) || (button && button->enabled()) ||
                (slider && slider->enabled()))
                s.seen.push_back({e.object.transform().Path(), box});
        });
        return s;
    }

    // Lays the state out at every shape and reports every fault at once.
    void Check(const std::string& state) {
        for (const Shape& shape : kShapes) {
            const Screen s = Look(shape);
            std::vector<std::string> faults;
            const auto fault = [&](const std::string& what) { faults.push_back(what); };
            const WindowBox screen{0, 0, size(shape).x, size(shape).y};
            std::vector<Placed> controls;
            if (session_->controlsShown())
                for (const auto& w : dovo::VehicleInput::Of(run_->world()).onScreen().widgets()) {
                    const dovo::DrawRect r =
                        dovo::ControlRectInWindow(w.rect, session_->controlsFrame());
                    controls.push_back({"control " + std::to_string(static_cast<int>(w.kind)),
                                        {r.x, r.y, r.x + r.width, r.y + r.height}});
                }
            for (const Placed& p : s.seen) {
                const WindowBox in = Inset(p.box);
                for (const Placed& b : s.banners)
                    if (in.Overlaps(b.box))
                        fault(p.what + " " + Describe(p.box) + " under the " + b.what);
                if (in.left < 0 || in.top < 0 || in.right > screen.right ||
                    in.bottom > screen.bottom)
                    fault(p.what + " " + Describe(p.box) + " past the screen's edge");
            }
            for (const Placed& c : controls) {
                const WindowBox in = Inset(c.box);
                if (s.controlsUnderBackdrop) {
                    // Under a panel: drawn below it, and a finger there reaches the panel.
                    const dovo::Vec2 centre{(c.box.left + c.box.right) / 2,
                                            shape.height - (c.box.top + c.box.bottom) / 2};
                    const auto* area = run_->world().FindObjectOfType<dovo::DriveControlsArea>();
                    if (!area || !dovo::UiCoveredAbove(run_->world(), area->gameObject(), centre))
                        fault(c.what + " can be pressed through the panel over it");
                    continue;
                }
                for (const Placed& b : s.banners)
                    if (in.Overlaps(b.box))
                        fault(c.what + " " + Describe(c.box) + " under the " + b.what);
                if (in.left < 0 || in.top < 0 || in.right > screen.right ||
                    in.bottom > screen.bottom)
                    fault(c.what + " " + Describe(c.box) + " past the screen's edge");
                for (const Placed& p : s.seen)
                    if (in.Overlaps(Inset(p.box)))
                        fault(c.what + " " + Describe(c.box) + " over " + p.what + " " +
                              Describe(p.box));
            }
            std::string all;
            for (const auto& f : faults) all += "\n  " + f;
            EXPECT_TRUE(faults.empty()) << state << " at " << shape.name << ":" << all;
        }
    }

    // The play screen with every control scheme's controls.
    void CheckEveryScheme(const std::string& state) {
        const int chosen = dovo::VehicleInput::Of(run_->world()).controlScheme();
        for (int scheme = 0; scheme < 4; ++scheme) {
            dovo::VehicleInput::Of(run_->world()).SetControlScheme(scheme);
            Check(state + ", scheme " + std::to_string(scheme));
        }
        dovo::VehicleInput::Of(run_->world()).SetControlScheme(chosen);
    }

    void Do(const std::string& lines) { run_->Do(lines); }
    // Waits up to `seconds` for a full-screen ad to come on screen.
    bool AdShown(double seconds = 3) {
        for (double t = 0; t < seconds; t += 0.05) {
            if (run_->Q("ads").find("=shown") != std::string::npos) return true;
            Do("wait 0.05");
        }
        return false;
    }
    // The player closes the full-screen ad that comes on screen, if one does.
    void CloseAd() {
        if (AdShown()) Do("ads close");
    }
    void Until(const std::string& query, const std::string& value, int seconds = 30) {
        Do("wait-until " + std::to_string(seconds) + " " + query + " == " + value);
    }

    dovo::Mixer mixer_{8000};
    std::unique_ptr<GameplayRun> run_;
    std::unique_ptr<dovo::WindowSession> session_;
};

TEST_F(LayoutTest, EveryMenuPanelKeepsClearOfTheBannersAtEveryShape) {
    Until("DovovOzuzuMainManager.mainPanel", "active");
    Do("wait 1");  // the banners' loads come back
    ASSERT_EQ(run_->Q("rect banner 0").find("none"), std::string::npos) << "the top banner is up";
    Check("title");
    Do("press DovovOzuzuMainManager.Settings");
    ASSERT_NE(run_->Q("rect banner 1"), "none") << "settings show the bottom banner";
    Check("settings");
    Do("press GameSetting.OnGameSettings GDPR");
    Check("settings, ad relevance");
    Do("press GameSetting.OnGameSettings OnCrossGdprPopUp\n"
       "press DovovOzuzuMainManager.BackButton SettingsPanel\n"
       "press DovovOzuzuMainManager.ExitGame");
    Check("exit question");
    Do("press DovovOzuzuMainManager.No\npress DovovOzuzuMainManager.AdPanel");
    Check("coin offer");
    Do("press DovovOzuzuMainManager.SkipAd\npress DovovOzuzuMainManager.StartGame");
    Check("showroom");
    Do("pref Coins 0\npress VehicleSelection.OnRightArrowButtonClicked\n"
       "press VehicleSelection.OnBuyVehicleButtonClicked");
    Until("VehicleSelection.LessCoinsNotification", "active");
    Check("not enough coins");
    Do("wait 3.1\npress VehicleSelection.OnLeftArrowButtonClicked\n"
       "press DovovOzuzuMainManager.SelectVehicle");
    Check("mode");
    Do("press DovovOzuzuModeSelection.PlayMode 1\npress "
       "DovovOzuzuModeSelection.OnPlayButtonClicked");
    Check("level grid");
    Do("press LevelsStatus.PlayLevel");
    Check("loading");
    // Back from a level: the popup that offers the bonus video.
    Do("load DovovOzuzuGameplay\nload DovovOzuzuMainMenu\nwait 2.5");
    CloseAd();
    Until("DovovOzuzuMainManager.RewardedInterPopup", "active");
    Check("bonus video popup");
    // Its countdown ends in the video; the reward shows the coins message.
    ASSERT_TRUE(AdShown(8));
    Do("ads earn\nframes 1");
    CloseAd();
    Until("DovovOzuzuMainManager.CoinsRewardedMsg", "active");
    Check("coins message");
}

TEST_F(LayoutTest, EveryGameplayPanelKeepsClearOfTheBannersAtEveryShape) {
    // From the title, as a player comes: the top banner stays up in play.
    Until("DovovOzuzuMainManager.mainPanel", "active");
    Do("pref CurrentMode 1\npref SelectedLevel 1\npref SelectedVehicle 0\n"
       "load DovovOzuzuGameplay\ncall TrashVehicleLevelHandler[0].EndStartCutscene\n"
       "call DovovOzuzuGameManager.ShowOKButton\nwait 0.5");
    Check("job description");
    Do("press DovovOzuzuGameManager.OK\nwait 1");
    ASSERT_EQ(run_->Q("rect banner 1"), "none");
    CheckEveryScheme("level in play");
    Do("press DovovOzuzuGameManager.LevelPause");
    CloseAd();
    Until("DovovOzuzuGameManager.levelPausePanel", "active");
    Check("pause");
    Do("press DovovOzuzuGameManager.ResumeGame\npress ChangeControl.Open");
    Check("control chooser");
    Do("press ChangeControl.OnCrossClick\ncall DovovOzuzuGameManager.LevelFail");
    Until("DovovOzuzuGameManager.levelFailPanel", "active");
    CloseAd();
    Check("fail");
    Do("press DovovOzuzuGameManager.RetryLevel\nframes 1\n"
       "call TrashVehicleLevelHandler[0].EndStartCutscene\n"
       "call DovovOzuzuGameManager.ShowOKButton\npress DovovOzuzuGameManager.OK\n"
       "call DovovOzuzuGameManager.GarbageCollectionStatus");
    CloseAd();
    Until("DovovOzuzuGameManager.garbageCollectionPanel", "active");
    Check("streets clean");
    Do("press DovovOzuzuGameManager.Done");
    Until("DovovOzuzuGameManager.levelCompletePanel", "active");
    Check("level complete");
    // Retry takes the bottom banner down, as every way out of the panel does.
    Do("pref CurrentMode 2\npress DovovOzuzuGameManager.RetryLevel\nwait 1");
    Until("DovovOzuzuGameManager.weightBar", "active");
    CheckEveryScheme("open world in play");
}

}  // namespace
