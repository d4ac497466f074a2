/*
 * Checks that captured log lines come back in the order written and that taking them leaves
 * nothing behind.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

TEST(Log, CapturesLinesInOrderAndTakeEmptiesTheCapture) {
    dovo::Log::Get().SetEcho(false);
    dovo::Log::Get().TakeCaptured();
    dovo::LogInfo("one");
    dovo::LogError("two");
    EXPECT_EQ(dovo::Log::Get().TakeCaptured(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}
