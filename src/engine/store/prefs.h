#pragma once
// The six store operations as game code uses them, on the store of this process
// (Store::Current()). Without an open store reads give their defaults and writes are dropped
// with a log line, so a component used outside the app (a tool, a test) never crashes.
#include <string>
#include <string_view>

namespace dovo {

struct Prefs {
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    /// Makes every write so far durable.
    static void Flush();
};

}  // namespace dovo
