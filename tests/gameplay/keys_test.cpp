// The keys of the real gameplay scene: Escape or P pause and resume, Escape closes the control
// chooser, Return takes OK, Done and Next, and any key or a tap skips a cutscene to its end.
// Keys come in through the engine's input, as the window gives them; what they press is read
// off the buttons' clicks.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/adsdk/ad_types.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/cutscene/cutscene.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_testing.h"
#include "gameplay_run.h"

namespace {

using dovo::Key;
using dovo::adsdk::AdKind;

constexpr const char* kOk = "Canvas/LevelDescriptionPanel/Card/OkButton";
constexpr const char* kPause = "Canvas/PlayPanel/PauseButton";
constexpr const char* kResume = "Canvas/LevelPausePanel/Card/ResumeButton";
constexpr const char* kClose = "Canvas/ChangeControlPanel/Card/CloseButton";
constexpr const char* kDone = "Canvas/GarbageCollectionPanel/Card/DoneButton";
constexpr const char* kNext = "Canvas/LevelCompletePanel/Card/NextButton";

class Keys : public GameplayTest {
protected:
    /// Hears every button of the scene (again after each load).
    void Listen(GameplayRun& run) {
        for (dovo::Button* b : run.world().FindObjectsOfType<dovo::Button>(true))
            b->onClick.AddListener([this, path = b->transform().Path()] { clicked_ += path; });
    }
    /// A key as the window gives it, down for a frame and up for the next; the buttons it
    /// clicked.
    std::string Press(GameplayRun& run, Key key) {
        clicked_.clear();
        dovo::Input::Of(run.world()).SetKey(key, true);
        run.Frames(1);
        dovo::Input::Of(run.world()).SetKey(key, false);
        run.Frames(1);
        return clicked_;
    }
    static void UntilInterstitialHeld(GameplayRun& run) {
        for (int i = 0; i < 600 && run.AdState(AdKind::Interstitial) != "held"; ++i) run.Frames(1);
        ASSERT_EQ(run.AdState(AdKind::Interstitial), "held");
    }
    /// The pause on its way: the interstitial closed as soon as it shows, then the panel.
    static void UntilPausePanel(GameplayRun& run) {
        for (int i = 0; i < 600 && run.Q("DovovOzuzuGameManager.levelPausePanel") != "active";
             ++i) {
            if (run.AdState(AdKind::Interstitial) == "shown") run.Do("ads close");
            run.Frames(1);
        }
        ASSERT_EQ(run.Q("DovovOzuzuGameManager.levelPausePanel"), "active");
    }

    std::string clicked_;
};

TEST_F(Keys, EachPanelsKeysPressItsButtonAndNothingElse) {
    GameplayRun run(dir_, "");
    run.StartLevel(2);  // no start cutscene
    Listen(run);
    const std::string limit = TrashVehicleLevelHandler::CountdownText(run.handler().levelTime);
    const struct {
        const char* state;
        std::function<void()> reach;  // from the state of the row before
        std::vector<Key> idle;        // keys that press nothing here
        Key key;                      // then the key that presses...
        const char* clicked;          // ...this button ("" nothing)
    } rows[] = {
        {"description, OK not shown yet",
         nullptr,
         {Key::Escape, Key::P, Key::Other},
         Key::Return,
         ""},
        {"description",
         [&] {
             run.Do("wait-until 30 DovovOzuzuGameManager.OkButton == active");
             // Until OK the countdown shows the level's limit, not a lost level's 00:00.
             EXPECT_NE(limit, "00:00");
             EXPECT_EQ(run.handler().timerText->text, limit);
         },
         {Key::Escape, Key::P, Key::Other, Key::Space},
         Key::Return,
         kOk},
        {"driving", [&] { UntilInterstitialHeld(run); }, {Key::Return, Key::Other}, Key::P, kPause},
        {"the pause's interstitial over the game",
         [&] {
             for (int i = 0; i < 120 && run.AdState(AdKind::Interstitial) != "shown"; ++i)
                 run.Frames(1);
             ASSERT_EQ(run.AdState(AdKind::Interstitial), "shown");
         },
         {Key::Escape, Key::P},
         Key::Return,
         ""},
        {"pause panel", [&] { UntilPausePanel(run); }, {Key::Return, Key::Other}, Key::P, kResume},
        {"driving again", nullptr, {}, Key::Escape, kPause},
        {"pause panel again", [&] { UntilPausePanel(run); }, {}, Key::Escape, kResume},
        {"control chooser",
         [&] { run.Do("press ChangeControl.Open"); },
         {Key::Return, Key::P, Key::Other},
         Key::Escape,
         kClose},
        {"the win's interstitial over the streets-clean panel",
         [&] {
             UntilInterstitialHeld(run);
             run.Do("call DovovOzuzuGameManager.GarbageCollectionStatus\nwait 2.05");
             ASSERT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionPanel"), "active");
             ASSERT_EQ(run.AdState(AdKind::Interstitial), "shown");
         },
         {Key::Escape, Key::P},
         Key::Return,
         ""},
        {"streets-clean panel",
         [&] { run.Do("ads close\nframes 1"); },
         {Key::Escape, Key::P, Key::Other},
         Key::Return,
         kDone},
        {"complete panel",
         [&] { run.Do("wait-until 3 DovovOzuzuGameManager.levelCompletePanel == active"); },
         {Key::Escape, Key::P, Key::Other},
         Key::Return,
         kNext},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        if (row.reach) row.reach();
        for (Key idle : row.idle) EXPECT_EQ(Press(run, idle), "") << static_cast<int>(idle);
        EXPECT_EQ(Press(run, row.key), row.clicked);
        const std::string clicked = row.clicked;
        if (clicked == kPause) {
            EXPECT_EQ(run.Q("timescale"), "0") << "the pause took";
        } else if (clicked == kResume || clicked == kClose) {
            EXPECT_EQ(run.Q("timescale"), "1") << "the game goes on";
        }
    }
    EXPECT_EQ(run.Q("scene"), "DovovOzuzuGameplay");
    EXPECT_EQ(run.Q("pref SelectedLevel"), "3") << "Next led to level 3";

    // The fail panel has no back and no OK: no key presses its buttons.
    Listen(run);
    run.Do("call DovovOzuzuGameManager.OK");
    run.handler().levelTime = 0.01f;
    for (int i = 0; i < 600 && run.Q("DovovOzuzuGameManager.levelFailPanel") != "active"; ++i)
        run.Frames(1);
    ASSERT_EQ(run.Q("DovovOzuzuGameManager.levelFailPanel"), "active");
    if (run.AdState(AdKind::Interstitial) == "shown") run.Do("ads close");
    for (Key key : {Key::Escape, Key::P, Key::Return, Key::Other}) EXPECT_EQ(Press(run, key), "");
}

// Everything a cutscene's end leaves behind, but what takes its own time whatever the cutscene
// does (the description's reveal and the OK button it brings): every object's own active flag,
// the places of the cameras and of what the cutscenes move, the level's state and the vehicle.
using EndState = std::map<std::string, std::string>;

std::string Place(const dovo::Transform& t) {
    char text[96];
    const dovo::Vec3 p = t.position();
    std::snprintf(text, sizeof text, "%.2f,%.2f,%.2f", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return text;
}

EndState TakeEndState(GameplayRun& run) {
    EndState s;
    run.world().ForEachObject([&](dovo::GameObject& go) {
        const std::string path = go.transform().Path();
        if (path != kOk) s[path] = go.activeSelf() ? "active" : "inactive";
    });
    for (dovo::Cutscene* c : run.world().FindObjectsOfType<dovo::Cutscene>(true)) {
        if (c->camera) s["camera of " + c->transform().Path()] = Place(*c->camera);
        for (const dovo::CutsceneMove& move : c->moves)
            if (move.target) s["moved " + move.target->Path()] = Place(*move.target);
    }
    const TrashVehicleLevelHandler& level = run.handler();
    s["isStartCutscene"] = level.isStartCutscene ? "true" : "false";
    s["isStartTimer"] = level.isStartTimer ? "true" : "false";
    s["timescale"] = run.Q("timescale");
    s["banner 1"] = run.BannerState("banner/bottom");
    if (const dovo::GameObject* vehicle = run.manager().SelectedVehicleObject())
        s["vehicle kinematic"] =
            vehicle->GetComponent<dovo::Rigidbody>()->isKinematic ? "yes" : "no";
    return s;
}

std::string Differences(const EndState& played, const EndState& skipped) {
    std::string out;
    for (const auto& [what, value] : played) {
        const auto other = skipped.find(what);
        const std::string seen = other == skipped.end() ? "(missing)" : other->second;
        if (seen != value) out += what + ": played " + value + ", skipped " + seen + "\n";
    }
    for (const auto& [what, value] : skipped)
        if (!played.count(what)) out += what + ": only after the skip\n";
    return out;
}

enum class Skip { None, Key, Tap };

class CutsceneSkip : public Keys {
protected:
    // Plays up to and into the cutscene (`ending`: level 7's, once the truck is in its zone;
    // else level 1's opening flight), then skips it `how` or lets it play out. Returns the state
    // in the frame the cutscene ended, and the countdown then.
    EndState Run(bool ending, Skip how, float& levelTime) {
        GameplayRun run(dir_ / (std::string(ending ? "end" : "start") + std::to_string(int(how))),
                        "", 30);
        run.StartLevel(ending ? 7 : 1);
        if (ending) run.Do("call DovovOzuzuGameManager.OK\nframes 5\ngoto Cutscene");
        dovo::GameObject* cutscene =
            ending ? run.handler().endingCutscene.Get() : run.handler().startCutscene.Get();
        for (int i = 0; i < 30 && !cutscene->activeInHierarchy(); ++i) run.Frames(1);
        EXPECT_TRUE(cutscene->activeInHierarchy());
        run.Frames(15);  // half a second into it
        const dovo::Cutscene& playing = *cutscene->GetComponent<dovo::Cutscene>();
        EXPECT_LT(playing.elapsed(), playing.duration - 1);
        switch (how) {
            case Skip::None:
                while (cutscene->activeInHierarchy() && run.realtime() < 30) run.Frames(1);
                break;
            case Skip::Key:  // Escape for the ending: it skips rather than pausing
                dovo::Input::Of(run.world()).SetKey(ending ? Key::Escape : Key::Other, true);
                run.Frames(1);
                break;
            case Skip::Tap:
                EXPECT_NE(dovo::Tap(run.world(), {900, 200}).button, nullptr);
                run.Frames(1);
                break;
        }
        EXPECT_FALSE(cutscene->activeInHierarchy());
        levelTime = run.handler().levelTime;
        EndState state = TakeEndState(run);
        dovo::Input::Of(run.world()).ReleaseAll();
        run.Frames(1);
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelPausePanel"), "inactive");
        return state;
    }
};

TEST_F(CutsceneSkip, AKeyOrATapEndsTheStartAndEndingCutscenesAsPlayingThemOutDoes) {
    for (const bool ending : {false, true}) {
        SCOPED_TRACE(ending ? "ending cutscene" : "start cutscene");
        float playedTime = 0;
        const EndState played = Run(ending, Skip::None, playedTime);
        EXPECT_EQ(played.at("isStartCutscene"), "false");
        EXPECT_EQ(played.at("isStartTimer"), ending ? "true" : "false");
        for (const Skip how : {Skip::Key, Skip::Tap}) {
            SCOPED_TRACE(how == Skip::Key ? "by a key" : "by a tap");
            float skippedTime = 0;
            EXPECT_EQ(Differences(played, Run(ending, how, skippedTime)), "");
            // The countdown stands through the cutscene and runs from its end on: a skip at the
            // frame's input step has that frame's countdown, a played end comes after it.
            EXPECT_NEAR(skippedTime, playedTime, 1.5 / 30);
        }
    }
}

}  // namespace
