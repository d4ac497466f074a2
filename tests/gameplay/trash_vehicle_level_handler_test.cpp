// The level handler's countdown text; the countdown itself is played in level_flow_test and
// level_outcome_test.
#include "gameplay/trash_vehicle_level_handler.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

TEST(CountdownText, MinutesAndSecondsOfTheTimeLeftTruncated) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {754.6f, "12:34"},      {5.9f, "00:05"}, {7500, "125:00"}, {60, "01:00"},
        {59.99f, "00:59"},      {0, "00:00"},    {-0.4f, "00:00"}, {89.98f, "01:29"},
        {1e12f, "35791394:07"},  // beyond the 32-bit range: held at its end, never undefined
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrashVehicleLevelHandler::CountdownText(c.seconds), c.shown) << c.seconds;
}

}  // namespace
