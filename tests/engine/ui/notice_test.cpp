// A notice comes up at each Show and goes again after its seconds of real time, counted afresh
// from the latest Show, also while the game's time stands still.
#include "engine/ui/notice.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace dovo {
namespace {

TEST(Notice, ShowsItsTargetForItsSecondsOfRealTimeFromTheLatestShow) {
    World world;
    GameObject& panel = world.CreateObject("Panel");
    GameObject& line = world.CreateObject("Line", &panel.transform());
    line.SetActive(false);
    Notice& notice = *panel.AddComponent<Notice>();
    notice.target = &line;
    notice.seconds = 1;
    world.time().timeScale = 0;  // a stopped game: the notice keeps real time
    const auto run = [&world](int frames) {
        for (int i = 0; i < frames; ++i) world.Step(0.1);
    };

    notice.Show();
    EXPECT_TRUE(line.activeSelf());
    run(6);
    notice.Show();  // a second tap half way through: a whole second from here
    run(8);
    EXPECT_TRUE(line.activeSelf());
    run(3);
    EXPECT_FALSE(line.activeSelf());

    panel.SetActive(false);  // a panel that is away shows nothing
    notice.Show();
    EXPECT_FALSE(line.activeSelf());
    notice.target = nullptr;
    panel.SetActive(true);
    notice.Show();  // nor without a target
    EXPECT_FALSE(line.activeSelf());
}

}  // namespace
}  // namespace dovo
