#include "engine/app/app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/adsdk/sdk_run.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "support/temp_dir.h"

namespace dovo {
namespace {

TEST(App, GivesTheWorldItsFrameSubsystemsInTheFrameOrderBeforeTheFirstScene) {
    test::TempDir dir("app");
    AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.dataDir = dir.path().string();
    options.assetsDir = std::string(DOVO_FIXTURES) + "/runner";
    App app(options);
    std::string error;
    ASSERT_EQ(app.Start(error), 0) << error;
    std::vector<std::string> kinds;
    for (const auto& s : app.world().subsystems()) {
        const Subsystem& ref = *s;
        kinds.push_back(typeid(ref).name());
    }
    const std::vector<std::string> expected = {typeid(InputStep).name(), typeid(PhysicsWorld).name(),
                                               typeid(UiSystem).name(), typeid(Tweens).name(),
                                               typeid(adsdk::SdkClock).name()};
    EXPECT_EQ(kinds, expected);
}

TEST(App, AFrameSaysWhetherToGoOnQuitOrThatASceneCouldNotBeLoaded) {
    test::TempDir dir("app");
    AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.dataDir = dir.path().string();
    options.assetsDir = std::string(DOVO_FIXTURES) + "/runner";
    App app(options);
    std::string error;
    ASSERT_EQ(app.Start(error), 0) << error;
    EXPECT_EQ(app.Frame(1.0 / 60).kind, FrameResult::Kind::Continue);
    app.scenes().LoadScene("no such scene");
    const FrameResult failed = app.Frame(1.0 / 60);
    EXPECT_EQ(failed.kind, FrameResult::Kind::LoadFailed);
    EXPECT_NE(failed.error.find("no such scene"), std::string::npos) << failed.error;
    EXPECT_EQ(app.Frame(1.0 / 60).kind, FrameResult::Kind::Continue) << "the scene in play goes on";
}

}  // namespace
}  // namespace dovo
