// The executable's command line: each usage error is one line that names the option and why,
// with the usage status; a window run with no display stops at once and says to use --headless.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app.h"
#include "engine/automation/runner.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

using dovo::test::RunCommand;

// Drives the built executable through a shell in a temporary folder and compares its exit status
// and printed text with what is expected. A test first makes any files it needs in dir_, then
// hands Run an argument string. Relative names in that string resolve inside the folder, because
// Run changes into it first. The store folder given to the program is there too, so a test can
// look afterwards for what a run left behind.
class CommandLine : public testing::Test {
protected:
    // The arguments go into the shell line unquoted, so the shell splits them into words and a
    // case may carry a redirection such as < /dev/zero. Joining stderr to stdout lets a test
    // compare everything the program printed as one string.
    dovo::test::CommandResult Run(const std::string& args) const {
        // No display either way: a usage error must come before any window or store is opened.
        return RunCommand("cd '" + dir_.path().string() +
                          "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(DOVO_EXE) +
                          "' --data-dir data " + args + " 2>&1");
    }
    dovo::test::TempDir dir_{"cli"};
};

TEST_F(CommandLine, AUsageErrorIsOneLineNamingTheOptionAndWhy) {
    std::filesystem::create_directory(dir_ / "folder");
    // Fatal if it fails: without the FIFO the case below would meet a missing file and test
    // another error.
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero");
    // The stream is opened only to create an empty file, since resize_file needs one that exists.
    // Growing it to one byte over the limit, 16777217, gives the smallest size that must be
    // refused.
    std::ofstream(dir_ / "huge.script").close();
    std::filesystem::resize_file(dir_ / "huge.script", dovo::kMaxScriptFileBytes + 1);
    // The why text is what stands between the program name and "; see --help". 4294967296 is one
    // past the largest 32-bit seed, and the long run of nines fits no 64-bit integer yet must
    // still read as out of range, not as "not a number". A word like --headless is not taken as a
    // value, while -1 is. The limits are spelled out here, so a changed limit needs its text
    // changed too.
    const struct {
        const char* args;
        const char* why;
    } cases[] = {
        {"--seed abc", "--seed abc: not a number"},
        {"--seed 12abc", "--seed 12abc: not a number"},
        {"--seed 4294967296", "--seed 4294967296: out of range (0 to 4294967295)"},
        {"--seed 99999999999999999999999",
         "--seed 99999999999999999999999: out of range (0 to 4294967295)"},
        {"--frames -1", "--frames -1: out of range (1 to 100000000)"},
        {"--headless --frames 0", "--frames 0: out of range (1 to 100000000)"},
        {"--headless --fps 0", "--fps 0: out of range (1 to 1000)"},
        {"--seed", "--seed: needs a value"},
        {"--data-dir --headless", "--data-dir: needs a value"},
        {"--scene=", "--scene: needs a value"},
        {"--bogus", "--bogus: unknown option"},
        {"-x", "-x: unknown option"},
        {"stray", "stray: not an option"},
        {"--quiet=yes", "--quiet: takes no value"},
        {"--fullscreen --headless", "--fullscreen: needs the window (leave out --headless)"},
        {"--headless --screenshot shot.png",
         "--screenshot: needs the window (leave out --headless)"},
        {"--window 10x10", "--window 10x10: not a size like 1280x720 (each side 64 to 16384)"},
        {"--window big", "--window big: not a size like 1280x720 (each side 64 to 16384)"},
        {"--headless --window 800",
         "--window 800: not a size like 1280x720 (each side 64 to 16384)"},
        {"--catalogue-host ftp://x", "--catalogue-host ftp://x: not an http or https address"},
        {"--catalogue-host https://", "--catalogue-host https://: not an http or https address"},
        {"--headless --catalogue-host example.com",
         "--catalogue-host example.com: not an http or https address"},
        {"--headless --ads maybe", "--ads maybe: not fill or nofill"},
        {"--script play.txt", "--script: needs --headless"},
        {"--fps 30", "--fps: needs --headless (the window keeps real time)"},
        {"--headless --script folder", "--script folder: is a directory, not a file"},
        {"--headless --script missing.txt",
         "--script missing.txt: cannot be read: No such file or directory"},
        {"--headless --script fifo", "--script fifo: is a FIFO, not a regular file"},
        {"--headless --script zero", "--script zero: is a character device, not a regular file"},
        {"--headless --script /dev/urandom",
         "--script /dev/urandom: is a character device, not a regular file"},
        {"--headless --script huge.script",
         "--script huge.script: is larger than the limit of 16777216 bytes"},
        {"--headless --fps-cap 30", "--fps-cap: needs the window (leave out --headless)"},
        {"--fps-cap -1", "--fps-cap -1: out of range (0 to 1000)"},
        {"--quiet --verbose", "--verbose: says the opposite of --quiet; give one of them"},
    };
    for (const auto& c : cases) {
        const auto result = Run(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.args;
        // The whole output is compared, so a second line or a stray log message fails the case.
        EXPECT_EQ(result.output, "dovovozuzu: " + std::string(c.why) + "; see --help\n") << c.args;
    }
    // Checked once after the loop: the cases share one folder, so a store opened by even one of
    // them still shows here.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data")) << "a usage error opens no store";
}

TEST_F(CommandLine, ValuesFollowTheirOptionOrAnEqualsSign) {
    const auto run =
        Run("--headless --quiet --seed=7 --frames 3 --catalogue-host=https://127.0.0.1:9");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The bad seed comes before --help and ends the run with status 2. In the reverse order below,
    // help is reached first and the seed is never complained about.
    const auto help = Run("--seed abc --help");
    EXPECT_EQ(help.exitCode, 2) << "options are read in order";
    const auto usage = Run("--help --seed abc");
    EXPECT_EQ(usage.exitCode, 0);
    EXPECT_TRUE(usage.output.starts_with("usage: dovovozuzu [options]\n")) << usage.output;
}

// Special files and endless input end in one clear line, at once: a FIFO is not waited on, a
// link to /dev/zero is not read, and standard input without line ends fails its first line.
TEST_F(CommandLine, SpecialFilesAndEndlessInputEndInAClearError) {
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a program that simply opened it would hang the test.
    ASSERT_EQ(mkfifo((dir_ / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir_ / "zero.json");
    // A refused scene file gives status 2, while a script that fails on its first line gives 1.
    // /dev/zero never sends a line end, so only the length limit can stop that read.
    const struct {
        const char* args;
        int status;
        std::string output;
    } cases[] = {
        {"--check-scene fifo.json", 2,
         "fifo.json: is a FIFO, not a regular file\nfifo.json: 1 error\n"},
        {"--check-scene zero.json", 2,
         "zero.json: is a character device, not a regular file\nzero.json: 1 error\n"},
        {"--headless --quiet --script - < /dev/zero", 1,
         "<stdin>:1: the line is longer than the limit of 65536 bytes\n"},
    };
    for (const auto& c : cases) {
        const auto result = Run(c.args);
        EXPECT_EQ(result.exitCode, c.status) << c.args;
        EXPECT_EQ(result.output, c.output) << c.args;
    }
}

// Without a display the window run stops before it loads anything, in one line that says what
// to do instead, rather than running unseen on some other video driver.
TEST_F(CommandLine, AWindowRunWithoutADisplayStopsAtOnceAndNamesHeadless) {
    const auto result = Run("--frames 5");
    EXPECT_EQ(result.exitCode, dovo::kExitNoWindow);
    // The first line end must also be the last character, which means exactly one line. Empty
    // output passes this check, because size() - 1 wraps round to npos, but the prefix check below
    // rejects it.
    EXPECT_EQ(result.output.find('\n'), result.output.size() - 1) << "one line: " << result.output;
    EXPECT_TRUE(result.output.starts_with("dovovozuzu: ")) << result.output;
    EXPECT_NE(result.output.find("--headless"), std::string::npos) << result.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "progress.db"));
}

}  // namespace
