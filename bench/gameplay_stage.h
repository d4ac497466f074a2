#pragma once
// The gameplay scene of assets/ loaded as the game loads it from the main menu, headless, for
// the benchmarks of what a window frame costs: mode 1 is level 2 with its job accepted (no start
// cutscene), mode 2 the open world; the truck is the first vehicle.
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/trash_vehicle_level_handler.h"
#include "headless_game.h"
#include "state/run_flags.h"
#include "support/temp_dir.h"

namespace dovo::bench {

class GameplayStage {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit GameplayStage(int mode) : temp_("gameplay-stage") {
        game::RunFlags::Reset();
        const AppOptions options = HeadlessOptions(temp_ / "data");
        app_ = std::make_unique<App>(options);
        if (app_->Start(error_) != 0) return;
        app_->store()->SetInt("CurrentMode", mode);
        app_->store()->SetInt("SelectedLevel", 2);
        app_->store()->SetInt("SelectedVehicle", 0);
        if (error_ = app_->scenes().LoadNow("DovovOzuzuGameplay"); !error_.empty()) return;
        app_->Frame(kFrame);
        if (mode == 1) game::DovovOzuzuGameManager::Instance->OK();  // the job panel's button
    }

    /// Empty when the scene is up.
    const std::string& error() const { return error_; }
    App& app() { return *app_; }
    World& world() { return app_->world(); }

    /// One step of the game; the level never times out, however long a benchmark runs.
    void Frame() {
        if (auto* handler = game::TrashVehicleLevelHandler::Instance.Get();
            handler && handler->levelTime < 10)
            handler->levelTime = 90;
        app_->Frame(kFrame);
    }

private:
    dovo::test::TempDir temp_;
    std::unique_ptr<App> app_;
    std::string error_;
};

}  // namespace dovo::bench
