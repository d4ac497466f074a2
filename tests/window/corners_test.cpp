// Rounded corners as the window draws them: the card of a level's first panel, in the real
// gameplay scene, at two window sizes. Just outside the round of its corner the dimmed city
// shows; just inside, the card's own near-white. A card stretched whole instead of sliced has
// corners as wide as a quarter of the card, and its corner pixels would show the city.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/adsdk/sdk.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"
#include "engine/ui/rect_transform.h"
#include "state/run_flags.h"
#include "support/temp_dir.h"
#include "window_support.h"

namespace dovo {
namespace {

constexpr float kCornerRadius = 16;  // canvas units: the border of builtin:rounded

class CornersInTheWindow : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        test::UseDummyAudio();
    }
    // The window tests share one process: the next one starts a fresh run.
    void TearDown() override {
        game::RunFlags::Reset();
        Log::Get().TakeCaptured();
    }
};

TEST_F(CornersInTheWindow, ALevelsCardHasRoundCornersAtEveryWindowSize) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        test::TempDir temp{"corners"};
        AppOptions options;
        options.quiet = true;
        options.dataDir = (temp / "data").string();
        App app(options);
        std::string error;
        ASSERT_EQ(app.Start(error), 0) << error;
        app.store()->SetInt("CurrentMode", 1);
        app.store()->SetInt("SelectedLevel", 2);  // a level without an opening flight
        ASSERT_EQ(app.scenes().LoadNow("DovovOzuzuGameplay"), "");
        WindowOptions window;
        window.vsync = false;
        window.width = w;
        window.height = h;
        std::unique_ptr<SdlBackend> backend = SdlBackend::Open(app.world(), window, error);
        ASSERT_NE(backend, nullptr) << error;
        int width = 0, height = 0;
        backend->window().DrawableSize(width, height);
        ASSERT_EQ(width, w);
        ASSERT_EQ(height, h);
        for (int i = 0; i < 3; ++i) {
            ASSERT_FALSE(backend->PollEvents());
            app.Frame(1.0 / 60);
        }
        const test::Picture p = test::Look(*backend, app.world(), width, height, "Corners" + size);

        const GameObject* card = app.world().FindByPath("Canvas/LevelDescriptionPanel/Card");
        ASSERT_TRUE(card && card->activeInHierarchy());
        const auto* rect = card->GetComponent<RectTransform>();
        const auto corners = rect->GetScreenCorners();  // pixels, y up; [0] is bottom-left
        const float radius = kCornerRadius * (corners[3].x - corners[0].x) / rect->sizeDelta.x;
        ASSERT_GT(radius, 8) << "the corner is large enough to measure";
        // Along the corner's diagonal from its bottom-left point, in window pixels (y down).
        auto at = [&](float fraction) {
            const int x = static_cast<int>(std::lround(corners[0].x + fraction * radius));
            const int y = static_cast<int>(std::lround(height - corners[0].y - fraction * radius));
            const std::uint8_t* px = p.At(x, y);
            return std::array<int, 3>{px[0], px[1], px[2]};
        };
        const auto outside = at(0.15f), inside = at(0.45f), deep = at(3);
        for (int c = 0; c < 3; ++c) {
            EXPECT_GT(deep[c], 225) << "the card is near-white, channel " << c;
            EXPECT_GT(inside[c], 225) << "just inside the round, channel " << c;
            EXPECT_LT(outside[c], 160) << "just outside the round, channel " << c;
        }
        backend.reset();
    }
}

}  // namespace
}  // namespace dovo
