/*
 * Checks what the log keeps and what it prints. Lines go through one process-wide Log, which
 * stores them for TakeCaptured and, with echo on, also writes them to stderr. Because that state
 * is shared, each test first empties the capture.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Log, CapturesLinesInOrderAndTakeEmptiesTheCapture) {
    dovo::Log::Get().SetEcho(false);
    dovo::Log::Get().TakeCaptured();
    dovo::LogInfo("one");
    dovo::LogError("two");
    EXPECT_EQ(dovo::Log::Get().TakeCaptured(), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}

// Text from outside the game cannot forge a line of the log, nor move the terminal's cursor,
// nor make one line of a length without end.
TEST(Log, ALineStaysOneLineAndLongValuesAreCutShort) {
    dovo::Log::Get().SetEcho(false);
    dovo::Log::Get().TakeCaptured();
    dovo::LogWarning("net: [https://a.test/x\nwarning: forged\r\n] \x1b[2Jcleared\t\x7f\xc2\x9b");
    dovo::LogInfo("unicode stays: \xc3\xa9\xe2\x9c\x93 \xc4\x81");
    EXPECT_EQ(dovo::Log::Get().TakeCaptured(),
              (std::vector<std::string>{
                  "net: [https://a.test/x\\nwarning: forged\\r\\n] \\x1b[2Jcleared\\t\\x7f\\u009b",
                  "unicode stays: \xc3\xa9\xe2\x9c\x93 \xc4\x81"}));
    // The limit counts bytes, and the size in brackets is that of the whole value. In the accented
    // case, byte 4 would split a two-byte letter, so the cut moves back to 3.
    const struct {
        std::string value;
        std::size_t max;
        std::string logged;
    } cases[] = {
        {"short", 8, "short"},
        {"exactly8", 8, "exactly8"},
        {"one too long", 8, "one too ... (12 bytes)"},
        {"caf\xc3\xa9!", 4, "caf... (6 bytes)"},  // never half a character
        {"a\nb", 8, "a\\nb"},
        {std::string(100000, 'u'), dovo::kMaxLoggedValue,
         std::string(256, 'u') + "... (100000 bytes)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dovo::LogValue(c.value, c.max), c.logged) << c.value.substr(0, 20);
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
    // Switched back before the comparisons, since later tests use the same log.
    log.SetVerbose(false);
    const std::string echoed = testing::internal::GetCapturedStderr();
    log.SetEcho(false);
    EXPECT_EQ(echoed, "shown\ndebug: Level1IsCompleted\n");
    EXPECT_EQ(log.TakeCaptured(),
              (std::vector<std::string>{"PlayButton", "shown", "Level1IsCompleted"}));
}
