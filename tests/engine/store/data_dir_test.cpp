/*
 * Checks the order in which the data directory is chosen: the flag as given, then an absolute
 * XDG_DATA_HOME, then HOME, and an empty result when none serves. The cases change the real
 * environment of the test process, so the fixture saves both variables when it is built and puts
 * them back after the test.
 */
#include "engine/store/data_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Copies the text, since a later setenv may overwrite what getenv points to. Unset gives nullopt,
// which stays distinct from an empty value.
std::optional<std::string> GetEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

class DataDirTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetEnv("XDG_DATA_HOME", xdg_);
        SetEnv("HOME", home_);
    }

private:
    // Initialised with the fixture, before the test body can change anything.
    std::optional<std::string> xdg_ = GetEnv("XDG_DATA_HOME");
    std::optional<std::string> home_ = GetEnv("HOME");
};

TEST_F(DataDirTest, FlagThenXdgDataHomeThenHome) {
    struct Case {
        std::string flag;
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/srv/dovo", "/xdg", "/home/p", "/srv/dovo"},
        {"relative/dir", "/xdg", "/home/p", "relative/dir"},
        {"", "/xdg", "/home/p", "/xdg/dovovozuzu"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/dovovozuzu"},
        {"", "", "/home/p", "/home/p/.local/share/dovovozuzu"},
        {"", std::nullopt, "/home/p", "/home/p/.local/share/dovovozuzu"},
        {"", std::nullopt, std::nullopt, ""},
        {"", std::nullopt, "", ""},
    };
    // Both variables are set or unset for each row, so nothing leaks between rows. With no flag
    // and "relative/xdg", the relative path is passed over and HOME "/home/p" gives
    // "/home/p/.local/share/dovovozuzu".
    for (const Case& c : cases) {
        SetEnv("XDG_DATA_HOME", c.xdg);
        SetEnv("HOME", c.home);
        EXPECT_EQ(dovo::ResolveDataDir(c.flag), c.expected)
            << "flag '" << c.flag << "' XDG_DATA_HOME '" << c.xdg.value_or("(unset)") << "' HOME '"
            << c.home.value_or("(unset)") << "'";
    }
}

}  // namespace
