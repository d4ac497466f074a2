/*
 * Plays a cutscene loaded from JSON text and checks where its camera and a moved object stand at
 * given times, and how often its end event fires. Load builds the scene and looks up the pointers
 * that the tests read; showing the cutscene's object starts the play, and Frames advances it in
 * quarter-second steps. A probe component, reached by name through reflection, counts the ends.
 * The last test builds its cutscene in code instead, to check how bad values are corrected and
 * logged.
 */
#include "engine/cutscene/cutscene.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"

namespace {

// The end binding's target: counts calls and can hide the cutscene from inside its event.
class CutsceneProbe : public dovo::Behaviour {
    DOVO_COMPONENT(CutsceneProbe)
    int ended = 0;
    // Filled from the scene text only when Load is asked to; otherwise it stays unset and End just
    // counts.
    dovo::Ref<dovo::GameObject> hideOnEnd;
    void End() {
        ++ended;
        if (hideOnEnd) hideOnEnd->SetActive(false);
    }
};

}  // namespace

// The scene text names the type, the field and the method as strings, so these names must match
// those used there.
DOVO_REFLECT(CutsceneProbe, type) {
    type.Base<dovo::Behaviour>()
        .Field("hideOnEnd", &CutsceneProbe::hideOnEnd)
        .Method("End", &CutsceneProbe::End);
}

namespace {

using dovo::Vec3;

class Cutscenes : public ::testing::Test {
protected:
    Cutscenes() { dovo::Log::Get().SetEcho(false); }

    // A scene with the probe, a parked bus and an inactive cutscene that flies a camera over
    // 2 s and drives the bus between 0.5 s and 1.5 s.
    void Load(bool unscaled = false, bool hideOnEnd = false) {
        const auto scene = nlohmann::json::parse(R"({"objects": [
          {"name": "Probe", "components": [{"type": "CutsceneProbe"}]},
          {"name": "Bus", "transform": {"position": [9, 9, 9]}},
          {"name": "Intro", "active": false, "components": [{"type": "Cutscene", "duration": 2,
             "camera": "Intro/Camera",
             "path": [{"position": [0, 10, 0], "rotation": [0, 0, 0], "time": 0},
                      {"position": [20, 10, 0], "rotation": [0, 90, 0], "time": 1}],
             "moves": [{"target": "Bus", "from": [0, 0, 0], "to": [10, 0, 0],
                        "startTime": 0.5, "endTime": 1.5}],
             "onFinished": [{"target": "Probe", "component": "CutsceneProbe", "method": "End"}]}],
           "children": [{"name": "Camera"}]}]})");
        // Edits a copy by position: object 2 is the cutscene and object 0 the probe. Reordering
        // the objects in the text would break these indices.
        auto text = scene;
        text["objects"][2]["components"][0]["unscaledTime"] = unscaled;
        if (hideOnEnd) text["objects"][0]["components"][0]["hideOnEnd"] = "Intro";
        ASSERT_EQ(scenes.LoadFromText("Cutscene", text.dump()), "");
        probe = world.FindObjectOfType<CutsceneProbe>();
        intro = world.FindByPath("Intro");
        camera = &world.FindByPath("Intro/Camera")->transform();
        bus = &world.FindByPath("Bus")->transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(0.25);  // exact in binary
    }

    dovo::World world;
    // Declared after the world because installing the scene manager needs one that already exists.
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, DOVO_FIXTURES "/scene");
    CutsceneProbe* probe = nullptr;
    dovo::GameObject* intro = nullptr;
    dovo::Transform* camera = nullptr;
    dovo::Transform* bus = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(Cutscenes, FlyTheCameraMoveObjectsAndEndOnceAtTheirTime) {
    Load();
    ExpectNear(bus->position(), {9, 9, 9});
    intro->SetActive(true);
    ExpectNear(camera->position(), {0, 10, 0});
    ExpectNear(bus->position(), {0, 0, 0});  // a move's target stands at its start
    Frames(2);                               // 0.5 s
    // Waypoint times are in seconds here: 0.5 s is halfway between the waypoints at 0 and 1, which
    // gives x = 10 and heading 45.
    ExpectNear(camera->position(), {10, 10, 0});
    EXPECT_NEAR(camera->heading(), 45, 1e-3);
    ExpectNear(bus->position(), {0, 0, 0});
    Frames(2);  // 1 s
    ExpectNear(camera->position(), {20, 10, 0});
    // The move runs from 0.5 s to 1.5 s, so at 1 s it is half done: x = 5 of 10.
    ExpectNear(bus->position(), {5, 0, 0});
    // Both the path and the move are over by now, yet the end waits for the full duration of 2 s.
    Frames(3);  // 1.75 s
    EXPECT_EQ(probe->ended, 0);
    ExpectNear(bus->position(), {10, 0, 0});
    Frames(1);  // 2 s
    EXPECT_EQ(probe->ended, 1);
    Frames(8);
    EXPECT_EQ(probe->ended, 1) << "once per play";
    ExpectNear(camera->position(), {20, 10, 0});
}

TEST_F(Cutscenes, GameTimeStopsThemUnlessTheyRunOnRealTime) {
    for (const bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "real time" : "game time");
        // Each pass loads the scene again and looks the pointers up anew, so the count starts from
        // zero.
        Load(unscaled);
        world.time().timeScale = 0;
        intro->SetActive(true);
        // Eight frames are 2 s, the whole duration. With the time scale at 0 a cutscene on game
        // time does not advance at all.
        Frames(8);
        EXPECT_EQ(probe->ended, unscaled ? 1 : 0);
        world.time().timeScale = 1;
        Frames(8);
        EXPECT_EQ(probe->ended, 1);
    }
}

TEST_F(Cutscenes, ShowingAgainReplaysHidingStopsAndTheEndMayHideItsOwnObject) {
    Load(false, true);  // the probe hides the cutscene as the level handlers do
    intro->SetActive(true);
    // Hidden at 0.75 s, well before the end. Showing it later starts from the first waypoint, not
    // from where it stopped.
    Frames(3);
    intro->SetActive(false);
    Frames(8);
    EXPECT_EQ(probe->ended, 0) << "a hidden cutscene does not end";
    intro->SetActive(true);
    ExpectNear(camera->position(), {0, 10, 0});
    Frames(8);
    EXPECT_EQ(probe->ended, 1);
    EXPECT_FALSE(intro->activeSelf());
    intro->SetActive(true);
    Frames(8);
    EXPECT_EQ(probe->ended, 2);

    intro->SetActive(true);
    auto* cutscene = intro->GetComponent<dovo::Cutscene>();
    // Skipping needs no world step: the end event fires inside the call and the camera is already
    // at its last waypoint.
    cutscene->Skip();
    EXPECT_EQ(probe->ended, 3);
    ExpectNear(camera->position(), {20, 10, 0});
}

TEST_F(Cutscenes, WaypointsOutOfOrderAreSortedWithAWarning) {
    // Drops what was logged earlier, so that the count below covers this cutscene's warnings
    // alone.
    dovo::Log::Get().TakeCaptured();
    auto& go = world.CreateDetached("Muddled");
    auto* cutscene = go.AddComponent<dovo::Cutscene>();
    // The object is still detached, so the bad values can be set before it enters the world.
    // Placing it is what corrects them: the duration of -1 becomes 0 and the waypoint at time 0
    // moves to the front.
    cutscene->duration = -1;
    cutscene->path = {{{10, 0, 0}, {0, 0, 0}, 1}, {{0, 0, 0}, {0, 0, 0}, 0}};
    world.Place(go, nullptr);
    const auto lines = dovo::Log::Get().TakeCaptured();
    // Fatal on a mismatch, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("cutscene: [Muddled] duration"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("cutscene: [Muddled] waypoints are not in time order"),
              std::string::npos);
    EXPECT_EQ(cutscene->duration, 0);
    EXPECT_EQ(cutscene->path.front().time, 0);
    ExpectNear(go.transform().position(), {0, 0, 0});
}

}  // namespace
