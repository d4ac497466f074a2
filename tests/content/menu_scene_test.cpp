// The main menu as shipped (assets/scenes/DovovOzuzuMainMenu.json, written by
// tools/gen_main_menu_scene.py) agrees with the gameplay scene where the two must: the vehicle
// list in the same order under the same names (the menu stores an index into both, and its
// ownership keys are the names), and the level list under the same names (the gameplay scene
// writes the unlock and completion keys the menu's grid reads). Fields are read through the
// registry, as the scene loader fills them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using dovo::GameObject;

namespace {

std::vector<std::string> Names(const dovo::FieldValue& list) {
    std::vector<std::string> out;
    const auto* items = std::get_if<dovo::FieldList>(&list.value);
    if (!items) {
        ADD_FAILURE() << "not a list";
        return out;
    }
    for (const auto& item : *items) {
        const auto* ref = std::get_if<dovo::RefValue>(&item.value);
        GameObject* go = nullptr;
        if (ref && ref->state == dovo::RefValue::State::Live) {
            if (auto* g = dynamic_cast<GameObject*>(ref->target)) go = g;
            if (auto* c = dynamic_cast<dovo::Component*>(ref->target)) go = &c->gameObject();
        }
        out.push_back(go ? go->name() : "<none>");
    }
    return out;
}

class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        dovo::Log::Get().TakeCaptured();
        dovo::AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dataDir_.string();
        // No catalogue is served here: the cross-promotion's download is refused at once on
        // the loopback, as when offline, instead of reaching out to the project's host.
        options.catalogueHost = "http://127.0.0.1:9";
        app_ = std::make_unique<dovo::App>(options);
        std::string error;
        ASSERT_EQ(app_->Start(error), 0) << error;
    }
    void TearDown() override {
        app_.reset();
        dovo::Log::Get().TakeCaptured();
    }
    // The one component of `type` in the scene (active or not), read through the registry.
    dovo::FieldValue Field(const char* type, const char* field) {
        const dovo::TypeInfo* info = dovo::Registry::Get().Find(type);
        if (!info) {
            ADD_FAILURE() << type << " is not registered";
            return {};
        }
        dovo::Component* found = nullptr;
        app_->world().ForEachObject([&](GameObject& go) {
            if (dovo::Component* c = go.GetComponent(*info)) found = c;
        });
        if (!found) {
            ADD_FAILURE() << "no " << type << " in " << app_->scenes().activeSceneName();
            return {};
        }
        const dovo::FieldInfo* f = info->FindField(field);
        if (!f) {
            ADD_FAILURE() << type << " has no field " << field;
            return {};
        }
        return f->get(found);
    }
    // Log lines of the "module: [Object/Path] reason" kind: data faults found while playing.
    std::vector<std::string> Faults() {
        static const std::regex fault(R"(^[a-z ]+: \[)");
        std::vector<std::string> out;
        for (auto& line : dovo::Log::Get().TakeCaptured())
            if (std::regex_search(line, fault) && !line.starts_with("net: [")) out.push_back(line);
        return out;
    }

    dovo::test::TempDir temp_{"menu-content"};
    fs::path dataDir_ = temp_ / "data";
    std::unique_ptr<dovo::App> app_;
};

TEST_F(MenuSceneTest, TheMenuAndTheGameplaySceneListTheSameVehiclesAndLevels) {
    ASSERT_EQ(app_->scenes().activeSceneName(), "DovovOzuzuMainMenu");
    for (int i = 0; i < 6 * 60; ++i) app_->Frame(1.0 / 60);  // through the loading cover
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    const std::vector<std::string> menuVehicles = Names(Field("VehicleSelection", "Vehicles"));
    const std::vector<std::string> menuLevels = Names(Field("LevelsStatus", "Levels"));
    const std::vector<std::string> figuresPanels = Names(Field("VehicleSelection", "specsPanel"));

    ASSERT_EQ(app_->scenes().LoadNow("DovovOzuzuGameplay"), "");
    app_->Frame(1.0 / 60);
    const std::vector<std::string> gameVehicles =
        Names(Field("DovovOzuzuGameManager", "trashVehicles"));
    const std::vector<std::string> gameLevels = Names(Field("DovovOzuzuGameManager", "levels"));

    EXPECT_EQ(menuVehicles,
              (std::vector<std::string>{"GarbageTruck", "AutoRickshaw", "CompactTruck",
                                        "HeavyTruck", "CargoRickshaw"}));
    EXPECT_EQ(menuVehicles, gameVehicles);
    EXPECT_EQ(figuresPanels, menuVehicles) << "each vehicle's figures panel, in the same order";
    std::vector<std::string> levels;
    for (int n = 1; n <= 15; ++n) levels.push_back("Level" + std::to_string(n));
    EXPECT_EQ(menuLevels, levels);
    EXPECT_EQ(menuLevels, gameLevels);
}

}  // namespace
