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

TEST(Log, DebugLinesAreCapturedAlwaysAndEchoedOnlyWhenVerbose) {
    dovo::Log& log = dovo::Log::Get();
    log.TakeCaptured();
    log.SetEcho(true);
    testing::internal::CaptureStderr();
    dovo::LogDebug("PlayButton");
    dovo::LogInfo("shown");
    log.SetVerbose(true);
    dovo::LogDebug("Level1IsCompleted");
    log.SetVerbose(false);
    const std::string echoed = testing::internal::GetCapturedStderr();
    log.SetEcho(false);
    EXPECT_EQ(echoed, "shown\ndebug: Level1IsCompleted\n");
    EXPECT_EQ(log.TakeCaptured(), (std::vector<std::string>{"PlayButton", "shown", "Level1IsCompleted"}));
}
