#include "engine/app/app.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/adsdk/sdk_run.h"
#include "engine/app/app_services.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/net/web_request.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_system.h"
#include "support/temp_dir.h"

namespace dovo {
namespace {

// A headless app started on the runner's fixture project.
class AppTest : public ::testing::Test {
protected:
    // The failed load logs; the process-wide log must not carry it into the next test.
    void TearDown() override {
        app_.reset();
        Log::Get().TakeCaptured();
    }

    // Uses EXPECT because a fatal assertion can't be used in a function that returns a value. The
    // app is kept in app_, so the reference is good until TearDown.
    App& Started() {
        AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir_.path().string();
        options.assetsDir = std::string(DOVO_FIXTURES) + "/runner";
        app_ = std::make_unique<App>(options);
        std::string error;
        EXPECT_EQ(app_->Start(error), 0) << error;
        return *app_;
    }

    // Declared before app_ so that it is destroyed after it: the app uses this directory for its
    // data.
    test::TempDir dir_{"app"};
    std::unique_ptr<App> app_;
};

TEST_F(AppTest, GivesTheWorldItsFrameSubsystemsInTheFrameOrderBeforeTheFirstScene) {
    App& app = Started();
    std::vector<std::string> kinds;
    for (const auto& s : app.world().subsystems()) {
        const Subsystem& ref = *s;
        kinds.push_back(typeid(ref).name());
    }
    // The services the app configures first, then the frame subsystems in the frame order (the
    // ad network itself takes no part in the frame: its clock does).
    const std::vector<std::string> expected = {
        typeid(AppServices).name(),     typeid(SceneManager).name(),    typeid(Store).name(),
        typeid(AudioSettings).name(),   typeid(Input).name(),           typeid(PhysicsWorld).name(),
        typeid(UiSystem).name(),        typeid(Tweens).name(),          typeid(adsdk::Sdk).name(),
        typeid(adsdk::SdkClock).name(), typeid(net::WebRequests).name()};
    EXPECT_EQ(kinds, expected);
}

TEST_F(AppTest, AFrameSaysWhetherToGoOnQuitOrThatASceneCouldNotBeLoaded) {
    App& app = Started();
    EXPECT_EQ(app.Frame(1.0 / 60).kind, FrameResult::Kind::Continue);
    // The call itself reports nothing; the failure comes back from the next Frame, and the one
    // after that continues.
    app.scenes().LoadScene("no such scene");
    const FrameResult failed = app.Frame(1.0 / 60);
    EXPECT_EQ(failed.kind, FrameResult::Kind::LoadFailed);
    EXPECT_NE(failed.error.find("no such scene"), std::string::npos) << failed.error;
    EXPECT_EQ(app.Frame(1.0 / 60).kind, FrameResult::Kind::Continue) << "the scene in play goes on";
}

}  // namespace
}  // namespace dovo
