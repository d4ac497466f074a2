// The gameplay manager on its own: which level keys SaveGameStatus writes, what it logs, Next
// after the last level and the flush; and the order its scene must give it.
#include "gameplay/dovov_ozuzu_game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

using Keys = std::map<std::string, int>;

class SaveGameStatus : public ::testing::Test {
protected:
    void SetUp() override { dovo::Log::Get().SetEcho(false); }
    dovo::test::TempDir temp_{"save"};
    std::filesystem::path dir_ = temp_ / "save";
};

TEST_F(SaveGameStatus, WritesTheKeysOfTheCompletionThatUnlocksAndAlwaysFlushes) {
    // Level names form the keys; three levels "Downtown", "Harbour", "Airport".
    const struct {
        const char* name;
        int selected;
        Keys before;
        Keys after;          // the whole store afterwards, SelectedLevel aside
        const char* logged;  // the line written, or "" for none
        bool nextShown;
    } cases[] = {
        {"first completion",
         1,
         {},
         {{"HarbourIsLock", 1}, {"DowntownIsCompleted", 1}},
         "DowntownIsCompleted",
         true},
        {"replay of a completed level",
         1,
         {{"HarbourIsLock", 1}, {"DowntownIsCompleted", 1}},
         {{"HarbourIsLock", 1}, {"DowntownIsCompleted", 1}},
         "",
         true},
        {"next level already unlocked",
         1,
         {{"HarbourIsLock", 1}},
         {{"HarbourIsLock", 1}},
         "",
         true},
        {"unlock of a level marked before",
         2,
         {{"HarbourIsCompleted", 1}},
         {{"HarbourIsCompleted", 1}, {"AirportIsLock", 1}},
         "",
         true},
        {"last level", 3, {}, {{"AirportIsCompleted", 1}}, "AirportIsCompleted", false},
        {"last level again",
         3,
         {{"AirportIsCompleted", 1}},
         {{"AirportIsCompleted", 1}},
         "",
         false},
        {"no such level", 4, {}, {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::string error;
        dovo::World world;
        auto opened = dovo::Store::Open(dir_, error);
        ASSERT_TRUE(opened) << error;
        dovo::Store* store = &dovo::Store::Install(world, std::move(opened));
        for (const auto& [key, value] : c.before) store->SetInt(key, value);
        store->SetInt("SelectedLevel", c.selected);

        auto& next = world.CreateObject("NextButton");
        auto* manager = world.CreateObject("GameManager").AddComponent<DovovOzuzuGameManager>();
        for (const char* name : {"Downtown", "Harbour", "Airport"})
            manager->levels.push_back(&world.CreateObject(name));
        manager->nextButton = &next;
        dovo::Log::Get().TakeCaptured();

        manager->SaveGameStatus();

        Keys after;
        for (const std::string& key : store->Keys())
            if (key != "SelectedLevel") after[key] = store->GetInt(key);
        EXPECT_EQ(after, c.after);
        const auto lines = dovo::Log::Get().TakeCaptured();
        if (*c.logged) {
            EXPECT_EQ(lines, std::vector<std::string>{c.logged}) << "the key, as it is";
        } else if (c.selected <= 3) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        }
        EXPECT_EQ(next.activeSelf(), c.nextShown);
        const dovo::FieldInfo* index =
            DovovOzuzuGameManager::StaticType().FindField("NextLevelIndex");
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(std::get<long long>(index->get(manager).value), c.selected);
        EXPECT_EQ(store->PendingCount(), 0u) << "flushed";
    }
}

// A loaded scene is all in the hierarchy before the first Awake: the manager may come before
// the panels it shows, and still sees the description panel active.
TEST(GameManagerWake, SeesObjectsThatComeLaterInTheScene) {
    dovo::Log::Get().SetEcho(false);
    dovo::World world;
    dovo::SceneManager& scenes = dovo::SceneManager::Install(world, DOVO_FIXTURES "/gameplay");
    dovo::Project project;
    project.scenes = {"Order"};
    scenes.SetProject(project);
    ASSERT_EQ(scenes.LoadFromText("Order", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "DovovOzuzuGameManager",
          "levelDescriptionPanel": "Canvas/Panel", "descriptionText": "Canvas/Panel/Text"}]},
        {"name": "Canvas", "children": [{"name": "Panel", "children": [
          {"name": "Text", "components": [{"type": "Text", "text": "x"}]}]}]}]})"),
              "");
    // ShowLevelsDescription ran at wake: an empty description shows an empty text.
    EXPECT_EQ(world.FindByPath("Canvas/Panel/Text")->GetComponent<dovo::Text>()->text, "");
}

}  // namespace
