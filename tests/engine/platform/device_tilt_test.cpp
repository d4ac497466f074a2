#include "engine/platform/device_tilt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace dovo {
namespace {

// The device held as a player holds it, each way its screen can be turned: rolled to the right
// of the screen is positive, to the left negative, in g of lateral pull.
TEST(DeviceTilt, TheRollIsReadAboutTheScreensOwnAxis) {
    struct Case {
        const char* name;
        double beta, gamma, angle;
        float tilt;
    };
    const float half = 0.5f, full = 1.0f;
    const Case cases[] = {
        {"flat on a table", 0, 0, 0, 0},
        {"portrait, rolled right 30 degrees", 0, 30, 0, half},
        {"portrait, rolled left 30 degrees", 0, -30, 0, -half},
        {"portrait, upright, rolled right", 90, 30, 0, 0},  // upright: gamma turns about the view
        {"portrait upside down, rolled right", 0, 30, 180, -half},
        {"landscape (top to the left), level", 0, 0, 90, 0},
        {"landscape (top to the left), rolled right 30", 30, 0, 90, half},
        {"landscape (top to the left), rolled left 30", -30, 0, 90, -half},
        {"landscape (top to the right), rolled right 30", -30, 0, 270, half},
        {"landscape (top to the right), rolled fully right", -90, 0, 270, full},
        {"landscape, a negative angle as some browsers give it", -30, 0, -90, half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(TiltFromOrientation(c.beta, c.gamma, c.angle), c.tilt, 1e-5);
    }
}

TEST(DeviceTilt, ReadingsThatMeanNothingGiveNoTilt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(TiltFromOrientation(nan, 0, 90), 0.0f);
    EXPECT_EQ(TiltFromOrientation(0, inf, 0), 0.0f);
    EXPECT_EQ(TiltFromOrientation(0, 0, nan), 0.0f);
}

}  // namespace
}  // namespace dovo
