#include "engine/platform/window_options.h"

#include <gtest/gtest.h>

#include "engine/platform/window_activity.h"

namespace dovo {
namespace {

TEST(WindowArgs, TakesItsOptionsAndLeavesTheRest) {
    std::vector<std::string> args = {"--data-dir",   "/tmp/x",    "--screenshot", "shot.png",
                                     "--frames",     "30",        "--window",     "800x600",
                                     "--fullscreen", "--headless"};
    WindowOptions options;
    EXPECT_EQ(TakeWindowArgs(args, options), "");
    EXPECT_EQ(args, (std::vector<std::string>{"--data-dir", "/tmp/x", "--headless"}));
    EXPECT_EQ(options.screenshotPath, "shot.png");
    EXPECT_EQ(options.screenshotFrames, 30);
    EXPECT_EQ(options.width, 800);
    EXPECT_EQ(options.height, 600);
    EXPECT_TRUE(options.fullscreen);
}

TEST(WindowArgs, BadValuesAreReported) {
    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot"},    {"--frames", "0"},     {"--frames", "ten"}, {"--frames", "5x"},
        {"--window", "800"}, {"--window", "10x10"}, {"--screenshot", ""}};
    for (auto args : bad) {
        WindowOptions options;
        EXPECT_NE(TakeWindowArgs(args, options), "") << args[0];
    }
}

TEST(WindowActivity, HoldsWhileMinimisedHiddenOrUnfocused) {
    using E = WindowActivity::Event;
    WindowActivity activity;
    EXPECT_FALSE(activity.holding());
    EXPECT_TRUE(activity.On(E::FocusLost));
    EXPECT_TRUE(activity.holding());
    EXPECT_FALSE(activity.On(E::Minimized));  // already holding
    EXPECT_FALSE(activity.On(E::FocusGained));
    EXPECT_TRUE(activity.holding());  // still minimised
    EXPECT_TRUE(activity.On(E::Restored));
    EXPECT_FALSE(activity.holding());
    activity.On(E::Hidden);
    EXPECT_TRUE(activity.holding());
    activity.On(E::Shown);
    EXPECT_FALSE(activity.holding());

    WindowActivity screenshot(false);  // a screenshot run ignores focus
    EXPECT_FALSE(screenshot.On(E::FocusLost));
    EXPECT_FALSE(screenshot.holding());
    EXPECT_TRUE(screenshot.On(E::Minimized));
}

}  // namespace
}  // namespace dovo
