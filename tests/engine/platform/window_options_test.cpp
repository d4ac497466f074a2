/*
 * Checks the parser of a width-by-height string and the tracker that turns window events into one
 * holding state. The tracker is fed events in turn: On answers whether that event flipped the
 * state, and holding() gives the state itself.
 */
#include "engine/platform/window_options.h"

#include <gtest/gtest.h>

#include "engine/platform/window_activity.h"

namespace dovo {
namespace {

TEST(WindowSize, ReadsWidthAndHeightWithinTheLimits) {
    int width = 0, height = 0;
    EXPECT_TRUE(ParseWindowSize("800x600", width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(ParseWindowSize("64x16384", width, height));
    // 64x16384 passes above while 65x16385 fails here, so 16384 is the greatest height taken.
    for (const char* bad :
         {"800", "10x10", "800x", "x600", "800x600x2", "800X600", "-800x600", "65x16385"})
        EXPECT_FALSE(ParseWindowSize(bad, width, height)) << bad;
}

// Each reason to hold is kept apart, so regaining focus while minimised flips nothing and the hold
// lasts until Restored.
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
