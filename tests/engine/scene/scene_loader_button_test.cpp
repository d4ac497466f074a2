/*
 * Checks that a button wired up in scene data can switch scenes. The fixture writes a small
 * project to a temporary folder, loads its menu and clicks the play button; the click only asks
 * for the scene, and the next world step loads it. A name the project does not list leaves the
 * menu in place and one line in the log.
 */
#include "engine/scene/scene_loader_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A two-scene project on disk: "Menu" with a play button wired to a loader, and "Game".
class SceneLoaderButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        // The log is shared by the whole process, so lines left by earlier tests are dropped
        // before this one counts its own.
        dovo::Log::Get().TakeCaptured();
        fs::create_directories(dir_ / "scenes");
        Write("project.json", R"({"identifier": "com.example.loader",
            "scenes": ["Menu", "Game"], "tags": [], "qualityLevels": [{"name": "Only"}]})");
        Write("scenes/Game.json", R"({"objects": [{"name": "Street"}]})");
    }
    void TearDown() override { dovo::Log::Get().TakeCaptured(); }

    // The stream is a temporary, closed when the statement ends, so the file is complete before a
    // load reads it. The folder must already exist, as opening a file does not create one.
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir_ / file) << text;
    }
    // Loads "Menu" whose loader names `target`; returns the play button.
    dovo::Button* LoadMenu(const std::string& target) {
        // The target goes into the JSON as it is, so it must hold no quotes or backslashes.
        Write("scenes/Menu.json", R"({"objects": [
            {"name": "SceneLoader", "components": [
                {"type": "SceneLoaderButton", "sceneName": ")" +
                                      target + R"("}]},
            {"name": "PlayButton", "components": [{"type": "Button", "onClick": [
                {"target": "SceneLoader", "component": "SceneLoaderButton", "method": "Load"}]}]}
        ]})");
        std::string error;
        EXPECT_TRUE(scenes.LoadProject(error)) << error;
        EXPECT_EQ(scenes.LoadNow("Menu"), "");
        dovo::GameObject* button = world.FindByPath("PlayButton");
        return button ? button->GetComponent<dovo::Button>() : nullptr;
    }

    dovo::test::TempDir temp_{"loader"};
    fs::path dir_ = temp_.path();
    dovo::World world;
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, dir_);
};

TEST_F(SceneLoaderButtonTest, TheClickLoadsTheNamedSceneBetweenFrames) {
    dovo::Button* play = LoadMenu("Game");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->Click());
    EXPECT_EQ(scenes.activeSceneName(), "Menu");  // not inside the click
    world.Step(1.0 / 60);
    EXPECT_EQ(scenes.activeSceneName(), "Game");
    EXPECT_NE(world.FindByPath("Street"), nullptr);
    EXPECT_EQ(world.FindByPath("PlayButton"), nullptr);
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}

TEST_F(SceneLoaderButtonTest, ANameOutsideTheProjectIsLoggedWithTheButtonAndNothingLoads) {
    // "Gameplay" only begins like a scene's name and "game" differs in case, so a name has to
    // match exactly.
    for (const std::string target : {"", "Gameplay", "game"}) {
        SCOPED_TRACE(target);
        dovo::Button* play = LoadMenu(target);
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(play->Click());
        world.Step(1.0 / 60);
        EXPECT_EQ(scenes.activeSceneName(), "Menu");
        EXPECT_NE(world.FindByPath("PlayButton"), nullptr);
        // Taking the lines also empties the log, so each pass counts just its own.
        const auto log = dovo::Log::Get().TakeCaptured();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find("[SceneLoader] \"" + target + "\" is not a scene of the project"),
                  std::string::npos)
            << log[0];
        EXPECT_EQ(scenes.TakeLoadError(), "");
    }
}

}  // namespace
