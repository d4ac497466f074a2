// The settings panel and the control-scheme chooser, played through the scripted-play runner
// on a small fixture (tests/fixtures/settings): a main menu whose settings panel is open from
// the start (graphics slider 0..2 at 2, volume slider 0..1 at 1) and a play scene whose HUD
// button opens the chooser.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/app/app_services.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay/gameplay_run.h"

namespace {

class Settings : public GameplayTest {
protected:
    // The settings panel has started (the menu's first frame).
    std::unique_ptr<GameplayRun> OpenSettings() {
        auto run = std::make_unique<GameplayRun>(dir_, "settings");
        run->Frames(1);
        return run;
    }
    // "chosen" for the highlighted, non-interactable button; "open" for the others.
    static std::string ChoiceOf(GameplayRun& run, const std::string& type,
                                const std::string& field) {
        const std::string interactable = run.Q(type + "." + field + ".interactable");
        const std::string highlight = run.Q(type + "." + field + ".child:Highlight");
        if (interactable == "not-interactable" && highlight == "active") return "chosen";
        if (interactable == "interactable" && highlight == "inactive") return "open";
        return interactable + "/" + highlight;
    }
    static std::string Schemes(GameplayRun& run, const std::string& type) {
        std::string out;
        for (const char* b : {"ArrowB", "TiltB", "SteeringB", "JoyStickB"})
            out += std::string(out.empty() ? "" : " ") + b + "=" + ChoiceOf(run, type, b);
        return out;
    }
};

TEST_F(Settings, AFreshInstallWritesTheDefaultsAndShowsThem) {
    auto run = OpenSettings();
    EXPECT_EQ(run->Q("pref Control"), "0");
    EXPECT_EQ(run->Q("control-scheme"), "0");
    EXPECT_EQ(Schemes(*run, "GameSetting"),
              "ArrowB=chosen TiltB=open SteeringB=open JoyStickB=open");
    EXPECT_EQ(run->Q("pref Gdpr"), "\"ShowRelevant\"");
    run->Do("press GameSetting.OnGameSettings GDPR");
    EXPECT_EQ(ChoiceOf(*run, "GameSetting", "ReleventAds"), "chosen");
    EXPECT_EQ(ChoiceOf(*run, "GameSetting", "LessReleventAds"), "open");
    // The sliders stay where the scene put them and are applied: graphics at its maximum,
    // volume at its maximum.
    EXPECT_EQ(run->Q("GameSetting.graphicsSlider"), "2");
    EXPECT_EQ(run->Q("pref QualitySetting"), "2");
    EXPECT_EQ(run->Q("quality"), "3");
    EXPECT_EQ(run->Q("pref SoundOnOrOff"), "1");
    EXPECT_EQ(run->Q("audio-paused"), "false");
}

TEST_F(Settings, ChoosingTheJoystick) {
    auto run = OpenSettings();
    run->Do("press GameSetting.SetMobileController 3");
    EXPECT_EQ(run->Q("control-scheme"), "3");
    EXPECT_EQ(run->Q("pref Control"), "3");
    EXPECT_EQ(Schemes(*run, "GameSetting"),
              "ArrowB=open TiltB=open SteeringB=open JoyStickB=chosen");
    EXPECT_EQ(run->Q("timescale"), "1");
    // Not a scheme: nothing changes but the time scale.
    run->Do("call GameSetting.SetMobileController 7");
    EXPECT_EQ(run->Q("control-scheme"), "3");
    EXPECT_EQ(run->Q("pref Control"), "3");
}

TEST_F(Settings, EachSliderPositionAndOneInBetween) {
    auto run = OpenSettings();
    struct Case {
        const char* slider;
        float value;
        const char* key;
        const char* stored;
        const char* query;
        const char* engine;
    };
    const Case cases[] = {
        {"graphicsSlider", 0, "QualitySetting", "0", "quality", "1"},
        {"graphicsSlider", 1, "QualitySetting", "1", "quality", "2"},
        {"graphicsSlider", 2, "QualitySetting", "2", "quality", "3"},
        {"volumeSlider", 0, "SoundOnOrOff", "0", "audio-paused", "true"},
        {"volumeSlider", 1, "SoundOnOrOff", "1", "audio-paused", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " at " + std::to_string(c.value));
        run->Do("slide GameSetting." + std::string(c.slider) + " " + std::to_string(c.value));
        EXPECT_EQ(run->Q(std::string("pref ") + c.key), c.stored);
        EXPECT_EQ(run->Q(c.query), c.engine);
    }
    // A value between the named positions: the graphics slider stops at 1.5 once it is no
    // longer whole-numbered; nothing is applied or written.
    run->Do("slide GameSetting.graphicsSlider 1");
    run->world()
        .FindByPath("Canvas/SettingsPanel/SettingL/Graphics")
        ->GetComponent<dovo::Slider>()
        ->wholeNumbers = false;
    run->Do("slide GameSetting.graphicsSlider 1.5");
    EXPECT_EQ(run->Q("GameSetting.graphicsSlider"), "1.5");
    EXPECT_EQ(run->Q("pref QualitySetting"), "1");
    EXPECT_EQ(run->Q("quality"), "2");
}

TEST_F(Settings, TheAdRelevancePopup) {
    auto run = OpenSettings();
    run->Do("press GameSetting.OnGameSettings GDPR");
    EXPECT_EQ(run->Q("GameSetting.Gdpr_PopUp"), "active");
    EXPECT_EQ(run->Q("GameSetting.SettingL"), "inactive");
    run->Do("press GameSetting.OnGdpr ShowLessRelevant");
    EXPECT_EQ(run->Q("pref Gdpr"), "\"ShowLessRelevant\"");
    EXPECT_EQ(ChoiceOf(*run, "GameSetting", "ReleventAds"), "open");
    EXPECT_EQ(ChoiceOf(*run, "GameSetting", "LessReleventAds"), "chosen");
    run->Do("call GameSetting.OnGdpr showrelevant");  // not the exact word: nothing happens
    EXPECT_EQ(run->Q("pref Gdpr"), "\"ShowLessRelevant\"");
    run->Do("press GameSetting.OnGameSettings OnCrossGdprPopUp");
    EXPECT_EQ(run->Q("GameSetting.Gdpr_PopUp"), "inactive");
    EXPECT_EQ(run->Q("GameSetting.SettingL"), "active");
    // An unknown popup name still hides SettingL, and opens nothing.
    run->Do("call GameSetting.OnGameSettings Credits");
    EXPECT_EQ(run->Q("GameSetting.SettingL"), "inactive");
    EXPECT_EQ(run->Q("GameSetting.Gdpr_PopUp"), "inactive");
}

TEST_F(Settings, ThePrivacyPolicyOpensItsAddress) {
    auto run = OpenSettings();
    run->Do("press GameSetting.OnPrivacyPolicy");
    EXPECT_EQ(run->Q("opened"), "1");
    const dovo::AppServices& app = dovo::AppServices::Of(run->world());
    ASSERT_EQ(app.openedUrls().size(), 1u);
    EXPECT_EQ(app.openedUrls()[0], "https://example.com/privacy");
}

TEST_F(Settings, WhereNothingOpensAddressesThePrivacyPolicyShowsItsAddress) {
    auto run = OpenSettings();
    EXPECT_EQ(run->Q("GameSetting.PPLinkText.active"), "inactive");
    dovo::AppServices::Of(run->world()).SetUrlHandler("");
    run->Do("press GameSetting.OnPrivacyPolicy");
    EXPECT_EQ(run->Q("GameSetting.PPLinkText.active"), "active");
    EXPECT_EQ(run->Q("GameSetting.PPLinkText"),
              "\"To read it, open https://example.com/privacy in a web browser.\"");
}

TEST_F(Settings, TheStoredChoicesComeBackAtTheNextStart) {
    {
        auto run = OpenSettings();
        run->Do(
            "press GameSetting.SetMobileController 2\nslide GameSetting.graphicsSlider 0\n"
            "slide GameSetting.volumeSlider 0\npress GameSetting.OnGameSettings GDPR\n"
            "press GameSetting.OnGdpr ShowLessRelevant\nquit");
    }
    GameplayRun run(dir_, "settings");
    // Before the menu's first frame: the stored quality and sound are already in force.
    EXPECT_EQ(run.Q("quality"), "1");
    EXPECT_EQ(run.Q("audio-paused"), "true");
    run.Frames(1);
    EXPECT_EQ(run.Q("GameSetting.graphicsSlider"), "0");
    EXPECT_EQ(run.Q("GameSetting.volumeSlider"), "0");
    EXPECT_EQ(run.Q("quality"), "1");
    EXPECT_EQ(run.Q("audio-paused"), "true");
    EXPECT_EQ(run.Q("control-scheme"), "2");
    EXPECT_EQ(Schemes(run, "GameSetting"),
              "ArrowB=open TiltB=open SteeringB=chosen JoyStickB=open");
    run.Do("press GameSetting.OnGameSettings GDPR");
    EXPECT_EQ(ChoiceOf(run, "GameSetting", "LessReleventAds"), "chosen");
}

TEST_F(Settings, StoredValuesNoSliderHasKeepTheScenePositions) {
    {
        GameplayRun run(dir_, "settings");
        run.Do("pref QualitySetting 9\npref SoundOnOrOff -1\nquit");
    }
    GameplayRun run(dir_, "settings");
    EXPECT_EQ(run.Q("quality"), "2") << "the project's default level";
    EXPECT_EQ(run.Q("audio-paused"), "false");
    run.Frames(1);
    EXPECT_EQ(run.Q("GameSetting.graphicsSlider"), "2");
    EXPECT_EQ(run.Q("pref QualitySetting"), "2");
    EXPECT_EQ(run.Q("pref SoundOnOrOff"), "1");
}

TEST_F(Settings, TheChooserInPlay) {
    GameplayRun run(dir_, "settings");
    run.Do("pref Control 1\nload DovovOzuzuGameplay");
    // Active when the scene starts: it applies the stored scheme and closes.
    EXPECT_EQ(run.Q("control-scheme"), "1");
    EXPECT_EQ(run.Q("present ChangeControl"), "1");
    EXPECT_EQ(run.Q("ChangeControl.TiltB.active"), "inactive");

    run.Do("press ChangeControl.Open");
    EXPECT_EQ(run.Q("timescale"), "0");
    EXPECT_EQ(Schemes(run, "ChangeControl"),
              "ArrowB=open TiltB=chosen SteeringB=open JoyStickB=open");
    run.Do("press ChangeControl.SetMobileController 3");
    EXPECT_EQ(run.Q("control-scheme"), "3");
    EXPECT_EQ(run.Q("pref Control"), "3");
    EXPECT_EQ(run.Q("ChangeControl.TiltB.active"), "inactive") << "a choice closes the chooser";
    EXPECT_EQ(run.Q("timescale"), "1");

    // The close button only closes: the scheme and the stopped game stay as they are.
    run.Do("press ChangeControl.Open\npress ChangeControl.OnCrossClick");
    EXPECT_EQ(run.Q("ChangeControl.TiltB.active"), "inactive");
    EXPECT_EQ(run.Q("timescale"), "0");
    EXPECT_EQ(run.Q("control-scheme"), "3");
    // Not a scheme: closes, and the game runs again.
    run.Do("press ChangeControl.Open\ncall ChangeControl.SetMobileController -1");
    EXPECT_EQ(run.Q("ChangeControl.TiltB.active"), "inactive");
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("control-scheme"), "3");
}

}  // namespace

namespace {

// The chooser of the shipped gameplay scene, opened from the play panel while driving.
TEST_F(Settings, TheShippedChooserStopsTheGameUntilItCloses) {
    GameplayRun run(dir_, "");
    run.Do("pref Control 2");
    run.StartLevel(1);
    EXPECT_EQ(run.Q("control-scheme"), "2") << "the chooser applies the stored scheme";
    EXPECT_EQ(run.Q("ChangeControl.ArrowB.active"), "inactive");
    run.Do("call DovovOzuzuGameManager.OK\nframes 1");
    ASSERT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "active");

    run.Do("press ChangeControl.Open");
    EXPECT_EQ(run.Q("timescale"), "0");
    EXPECT_EQ(Schemes(run, "ChangeControl"),
              "ArrowB=open TiltB=open SteeringB=chosen JoyStickB=open");
    run.Do("press ChangeControl.SetMobileController 0");
    EXPECT_EQ(run.Q("ChangeControl.ArrowB.active"), "inactive");
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("control-scheme"), "0");
    EXPECT_EQ(run.Q("pref Control"), "0");

    // The close button also lets the game run again, as the pause panel's resume does.
    run.Do("press ChangeControl.Open\npress ChangeControl.OnCrossClick");
    EXPECT_EQ(run.Q("ChangeControl.ArrowB.active"), "inactive");
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("control-scheme"), "0");
}

}  // namespace

namespace {

// The executable itself applies the stored quality and sound when it starts: one run stores
// them, the next one prints them before any frame has run.
TEST_F(Settings, TheGameStartsWithTheStoredQualityAndSound) {
    auto play = [&](const std::string& lines) {
        const auto script = dir_ / "play.script";
        std::filesystem::create_directories(dir_);
        std::ofstream(script) << lines;
        const std::string command = std::string(DOVO_EXE) + " --headless --quiet --data-dir " +
                                    (dir_ / "data").string() + " --script " + script.string();
        std::string out;
        FILE* pipe = ::popen(command.c_str(), "r");
        std::array<char, 256> buffer{};
        while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
        EXPECT_EQ(pipe ? ::pclose(pipe) : -1, 0) << out;
        return out;
    };
    EXPECT_EQ(play("print quality\nprint audio-paused\n"), "quality = 2\naudio-paused = false\n");
    play("pref QualitySetting 2\npref SoundOnOrOff 0\nquit\n");
    EXPECT_EQ(play("print quality\nprint audio-paused\n"), "quality = 3\naudio-paused = true\n");
}

}  // namespace
