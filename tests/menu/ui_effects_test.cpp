// The small UI components: the endless shakes and punch on real time, the pulse of a parent,
// the scrolling texture, and the coin display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "menu/animationtexture.h"
#include "menu/ui_action_manager.h"
#include "menu_run.h"

namespace {

using UiEffects = MenuTest;

TEST_F(UiEffects, EachActionTypeStartsItsEndlessEffectOnRealTime) {
    MenuRun run(dir_);
    (void)dovo::Log::Get().TakeCaptured();  // the lines of the app's start
    struct Case {
        const char* path;
        const char* tweens;
    };
    // An entry gives the kind, the length of one cycle, endless repetition as -1, and the
    // real-time clock. PulseButton is the contrast: its pulse runs only when DoScale is called, so
    // nothing may be running on it yet.
    const Case cases[] = {
        {"Canvas/MainPanel/PlayButton", "shake-scale 2s loops=-1 real"},
        {"Canvas/MainPanel/Shaker", "shake-position 2s loops=-1 real"},
        {"Canvas/MainPanel/CoinOffer/CoinOfferButton", "punch-position 0.8s loops=-1 real"},
        {"Canvas/MainPanel/PulseHolder/PulseButton", "none"},
    };
    // The main panel starts hidden: its effects start with it, in the next frame.
    run.UntilTitle();
    run.Frames(1);
    for (const Case& c : cases) EXPECT_EQ(dovo::DescribeTweens(*run.Object(c.path)), c.tweens) << c.path;
    // The capture was emptied after the app's start, so this holds just the lines logged since.
    // Each name must end exactly one line: a second would mean that the effect was started twice.
    // PulseButton logs as well, though it has no tween.
    const std::vector<std::string> log = dovo::Log::Get().TakeCaptured();
    for (const char* name : {"PlayButton", "Shaker", "CoinOfferButton", "PulseButton"})
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [name](const std::string& line) { return line.ends_with(name); }),
                  1)
            << name;
}

TEST_F(UiEffects, ThePunchSwingsAlongXByUpToTenUnitsAndGoesOnWhileTheGameIsPaused) {
    MenuRun run(dir_);
    run.UntilTitle();
    dovo::Transform& punch = run.Object("Canvas/MainPanel/CoinOffer/CoinOfferButton")->transform();
    dovo::Transform& shake = run.Object("Canvas/MainPanel/PlayButton")->transform();
    const dovo::Vec3 rest = punch.localPosition();
    // Stopped before the measured frames, so movement seen in the loop can come only from real
    // time.
    run.world().time().timeScale = 0;
    float furthest = 0;
    bool scaled = false;
    for (int frame = 0; frame < 48; ++frame) {  // one punch cycle of 0.8 s
        run.Frames(1);
        const dovo::Vec3 at = punch.localPosition() - rest;
        furthest = std::max(furthest, std::abs(at.x));
        EXPECT_FLOAT_EQ(at.y, 0);
        EXPECT_FLOAT_EQ(at.z, 0);
        scaled = scaled || shake.localScale() != dovo::Vec3(1, 1, 1);
    }
    EXPECT_GT(furthest, 5);
    EXPECT_LE(furthest, 10.001f);
    EXPECT_TRUE(scaled);
    // The shake may move each axis by a tenth at most, so the scale stays between 0.9 and 1.1
    // here.
    for (float v : {shake.localScale().x, shake.localScale().y, shake.localScale().z})
        EXPECT_LE(std::abs(v - 1), 0.1001f);
}

TEST_F(UiEffects, DoScalePulsesTheParentAndSnapsItBackAtATenthOfASecondLater) {
    MenuRun run(dir_);
    run.UntilTitle();
    dovo::GameObject* button = run.Object("Canvas/MainPanel/PulseHolder/PulseButton");
    const dovo::Transform& parent = *button->transform().parent();
    button->GetComponent<game::UIActionManager>()->DoScale();
    // The two samples fall at 0.12 s, with the parent grown to 1.01, and at 0.22 s, with it back
    // at 1.
    run.Do("wait 0.12");
    EXPECT_NEAR(parent.localScale().x, 1.01f, 1e-4);
    EXPECT_NEAR(parent.localScale().z, 1.01f, 1e-4);
    run.Do("wait 0.1");
    EXPECT_EQ(parent.localScale(), dovo::Vec3(1, 1, 1));
}

TEST_F(UiEffects, TheTextureOffsetReachesMinusOneAfterTwoSecondsAlsoBehindADisabledRenderer) {
    MenuRun run(dir_);
    run.Frames(1);
    dovo::GameObject* backdrop = run.Object("Showroom/Backdrop");
    auto* renderer = backdrop->GetComponent<dovo::MeshRenderer>();
    const dovo::Vec2 start = renderer->material().GetTextureOffset("_MainTex");
    // At 60 frames a second 120 frames are two seconds, and at 0.5 a second the offset moves by
    // -1. It is not wrapped into the range 0 to 1, or the difference would read 0.
    run.Frames(120);
    dovo::Vec2 moved = renderer->material().GetTextureOffset("_MainTex") - start;
    EXPECT_NEAR(moved.x, -1, 1e-4);
    EXPECT_NEAR(moved.y, 0, 1e-6);

    renderer->SetEnabled(false);
    const dovo::Vec2 frozen = renderer->material().GetTextureOffset("_MainTex");
    run.Frames(60);
    EXPECT_EQ(renderer->material().GetTextureOffset("_MainTex"), frozen);
    renderer->SetEnabled(true);
    run.Frames(1);
    moved = renderer->material().GetTextureOffset("_MainTex") - start;
    // The 60 frames with the renderer disabled count too: 181 frames times 0.5 / 60 is about
    // 1.508. The offset is kept up while the material is left alone, and the first frame after
    // enabling writes the whole of it.
    EXPECT_NEAR(moved.x, -(120 + 60 + 1) * 0.5 / 60, 1e-3);
}

TEST_F(UiEffects, TheCoinDisplayShowsTheStoredBalanceWhenItStarts) {
    MenuRun run(dir_);
    // Stored before the first frame, in which the display starts and reads it.
    run.Do("pref Coins 1234\nframes 1");
    EXPECT_EQ(run.Q("CoinsManager.coinsText"), R"(["1234","1234"])");
    EXPECT_EQ(run.Q("CoinsManager.totalCoins"), "1234");
    EXPECT_EQ(run.Q("CoinsManager.Instance"), "active");
    // It does not watch the store.
    run.Do("pref Coins 5\nframes 2");
    EXPECT_EQ(run.Q("CoinsManager.coinsText"), R"(["1234","1234"])");
}

}  // namespace
