// The settings panel in the window: each graphics position changes what the renderer draws,
// and the volume slider at its minimum silences the mixer. The fixture's menu
// (tests/fixtures/settings) has a small lit stage with a tower 45 m away and a humming source;
// its quality levels 1..3 are: three quarters of the resolution and a 30 m draw distance; the
// full resolution; the full resolution with shadows.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/app_services.h"
#include "engine/automation/runner.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/vehicle/vehicle_input.h"
#include "support/temp_dir.h"
#include "window_support.h"

namespace dovo {
namespace {

class SettingsWindow : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        test::UseDummyAudio();
        AppOptions options;
        options.headless = true;  // the app's services only: the window is opened below
        options.quiet = true;
        options.dataDir = dir_.string();
        options.assetsDir = std::string(DOVO_FIXTURES) + "/settings";
        app_ = std::make_unique<App>(options);
        std::string error;
        ASSERT_EQ(app_->Start(error), 0) << error;
        runner_ = std::make_unique<ScriptRunner>(*app_, out_, err_);
        WindowOptions window;
        window.vsync = false;
        window.quality = [this] { return app_->services().qualityProfile(); };
        backend_ = SdlBackend::Open(app_->world(), window, error);
        ASSERT_NE(backend_, nullptr) << error;
        Frame();  // the settings panel starts
    }
    void TearDown() override {
        backend_.reset();
        runner_.reset();
        app_.reset();
    }
    void Frame() {
        ASSERT_FALSE(backend_->PollEvents());
        app_->Frame(1.0 / 60);
        backend_->Present();
    }
    void Slide(const std::string& slider, int value) {
        runner_->RunLine("slide GameSetting." + slider + " " + std::to_string(value));
        Frame();
    }

    dovo::test::TempDir temp_{"settings-window"};
    std::filesystem::path dir_ = temp_ / "data";
    std::unique_ptr<App> app_;
    std::ostringstream out_, err_;
    std::unique_ptr<ScriptRunner> runner_;
    std::unique_ptr<SdlBackend> backend_;
};

TEST_F(SettingsWindow, EachGraphicsPositionChangesThePicture) {
    int width = 0, height = 0;
    backend_->window().DrawableSize(width, height);
    struct Seen {
        int sceneWidth, meshesDrawn, shadowCasters;
    };
    std::vector<Seen> seen;
    for (int position : {0, 1, 2}) {
        Slide("graphicsSlider", position);
        ASSERT_EQ(app_->services().qualityLevel(), position + 1);
        const auto& s = backend_->renderer().stats();
        seen.push_back({s.sceneWidth, s.meshesDrawn, s.shadowCasters});
    }
    EXPECT_EQ(seen[0].sceneWidth, static_cast<int>(std::lround(width * 0.75)));
    EXPECT_EQ(seen[1].sceneWidth, width);
    EXPECT_EQ(seen[2].sceneWidth, width);
    EXPECT_EQ(seen[1].meshesDrawn, seen[0].meshesDrawn + 1) << "the far tower beyond 30 m";
    EXPECT_EQ(seen[0].shadowCasters, 0);
    EXPECT_EQ(seen[1].shadowCasters, 0);
    EXPECT_GT(seen[2].shadowCasters, 0) << "the shadow pass runs on the highest level only";
}

TEST_F(SettingsWindow, TheVolumeSliderAtItsMinimumSilencesTheMixer) {
    std::vector<float> mix(2 * 512);
    auto loudest = [&] {
        backend_->mixer().Render(mix.data(), 512);
        float peak = 0;
        for (float v : mix) peak = std::max(peak, std::abs(v));
        return peak;
    };
    ASSERT_FALSE(backend_->mixer().paused());
    ASSERT_GT(loudest(), 0.01f) << "the hum plays";
    Slide("volumeSlider", 0);
    EXPECT_TRUE(backend_->mixer().paused());
    EXPECT_EQ(loudest(), 0.0f);
    Slide("volumeSlider", 1);
    EXPECT_FALSE(backend_->mixer().paused());
    EXPECT_GT(loudest(), 0.01f);
}

}  // namespace
}  // namespace dovo
