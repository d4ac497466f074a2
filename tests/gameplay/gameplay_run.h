#pragma once
// One headless run of the game on the gameplay fixture (tests/fixtures/gameplay), driven through
// the scripted-play runner as QA would drive it, with the world at hand for what the queries do
// not show. The fixture's levels: Level1 (90 s, 2 bins, description "Pick up 2 bins."), Level2
// (opens with a 2 s start cutscene), Level3 (30 s, the last level, with an ending cutscene);
// vehicles 0..4: TrashTruck, TrashRickshaw, BigTruck, GreenTruck, MiniRickshaw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "ads/ads_manager.h"
#include "engine/adsdk/ad_report.h"
#include "engine/adsdk/sdk.h"
#include "engine/app/app.h"
#include "engine/automation/runner.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/trash_vehicle_level_handler.h"
#include "menu/stored_settings.h"
#include "support/temp_dir.h"

using namespace game;

class GameplayRun {
public:
    /// `fixture`: the folder under tests/fixtures that holds the project; empty: the shipped
    /// assets (the real scenes).
    /// `fps`: frames a second of the virtual clock (long plays use fewer frames).
    explicit GameplayRun(const std::filesystem::path& dataDir,
                         const std::string& fixture = "gameplay", int fps = 60) {
        dovo::AppOptions options;
        options.fps = fps;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dataDir.string();
        if (!fixture.empty()) options.assetsDir = std::string(DOVO_FIXTURES) + "/" + fixture;
        app_ = std::make_unique<dovo::App>(options);
        std::string error;
        if (app_->Start(error) != 0) ADD_FAILURE() << error;
        game::ApplyStoredSettings(app_->world());  // as the executable does
        runner_ = std::make_unique<dovo::ScriptRunner>(*app_, out_, err_);
    }

    /// Runs script lines; a failing line fails the test with the runner's message.
    void Do(const std::string& lines) {
        std::istringstream in(lines);
        std::string line;
        while (std::getline(in, line)) {
            try {
                runner_->RunLine(line);
            } catch (const dovo::ScriptFailure& f) {
                ADD_FAILURE() << "\"" << line << "\": " << f.message;
                return;
            }
        }
    }
    /// What `print QUERY` would print after "QUERY = ".
    std::string Q(const std::string& query) {
        try {
            return runner_->Evaluate(dovo::SplitScriptLine(query)).value;
        } catch (const dovo::ScriptFailure& f) {
            return "error: " + f.message;
        }
    }
    /// Stores the choices of the menus and loads the gameplay scene (then one frame).
    void StartLevel(int level, int vehicle = 0) {
        Do("pref CurrentMode 1\npref SelectedLevel " + std::to_string(level) +
           "\npref SelectedVehicle " + std::to_string(vehicle) + "\nload DovovOzuzuGameplay");
    }
    void Frames(int n) { runner_->RunFrames(n); }

    dovo::World& world() { return app_->world(); }
    dovo::Store& store() { return *app_->store(); }
    DovovOzuzuGameManager& manager() { return *DovovOzuzuGameManager::Instance; }
    TrashVehicleLevelHandler& handler() { return *TrashVehicleLevelHandler::Instance; }
    double realtime() const { return app_->world().time().realtimeSinceStartup; }

    /// The ad stand-in's state of the full-screen kind (`none`, `loading`, `held`, `shown`).
    std::string AdState(dovo::adsdk::AdKind kind) {
        return std::string(ToString(dovo::adsdk::Sdk::Of(world()).GetSnapshot().Of(kind)));
    }
    /// The view state of the banner with that unit id (`none` when it has no view).
    std::string BannerState(const std::string& unitId) {
        std::string state = "none";
        for (const auto& b : dovo::adsdk::Sdk::Of(world()).GetSnapshot().banners)
            if (b.unitId == unitId) state = std::string(ToString(b.state));
        return state;
    }

private:
    std::unique_ptr<dovo::App> app_;
    std::ostringstream out_, err_;
    std::unique_ptr<dovo::ScriptRunner> runner_;
};

/// A fresh data directory per test, removed afterwards.
class GameplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        temp_ = std::make_unique<dovo::test::TempDir>("gameplay");
        dir_ = temp_->path() / "data";
    }
    void TearDown() override { temp_.reset(); }

    std::unique_ptr<dovo::test::TempDir> temp_;
    std::filesystem::path dir_;
};
