// Every tests/scripts/NAME.script plays the real game through the executable, as QA would, and
// its standard output must equal NAME.expected exactly: the same script, data directory and
// seed give the same output every run. A script's first line may hold options after
// "# args:" (for example "# args: --seed 7 --ads nofill"). A line "# next run" starts a second
// run of the game on the same data directory (after a `crash`, say, to see what survived it);
// the runs' outputs follow one another in the .expected file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string RunCommand(const std::string& command, int& status) {
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    status = pipe ? ::pclose(pipe) : -1;
    return out;
}

std::vector<fs::path> Scripts() {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(DOVO_FIXTURES).parent_path() / "scripts"))
        if (e.path().extension() == ".script") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The runs of a script: its text cut at each "# next run" line.
std::vector<std::string> Runs(const std::string& text) {
    std::vector<std::string> runs(1);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line == "# next run")
            runs.emplace_back();
        else
            runs.back() += line + "\n";
    }
    return runs;
}

class ScriptPlay : public ::testing::TestWithParam<fs::path> {};

TEST_P(ScriptPlay, OutputMatchesTheExpectedFile) {
    const fs::path script = GetParam();
    const fs::path expected = fs::path(script).replace_extension(".expected");
    ASSERT_TRUE(fs::exists(expected)) << expected << " is missing";
    std::string args;
    if (const std::string first = ReadFile(script).substr(0, ReadFile(script).find('\n'));
        first.rfind("# args:", 0) == 0)
        args = first.substr(7);
    const dovo::test::TempDir temp("scriptplay");
    const fs::path data = temp / "data";
    const std::vector<std::string> runs = Runs(ReadFile(script));
    std::string out;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const fs::path part = temp / ("run-" + std::to_string(i) + ".script");
        std::ofstream(part) << runs[i];
        int status = 0;
        // The cross-promotion's catalogue is refused at once on the loopback (a script that
        // needs one names a host of its own in its args), so no run reaches out to the
        // project's host and every run logs the same failure.
        const std::string played = RunCommand(
            "exec " + std::string(DOVO_EXE) + " --headless --quiet --data-dir " + data.string() +
                " --script " + part.string() + " --catalogue-host http://127.0.0.1:9 " + args,
            status);
        out += played;
        // A run that ends in `crash` is killed, as the command promises; any other ends with 0.
        const bool crashed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(crashed || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "run " << i << ":\n"
            << played;
    }
    EXPECT_EQ(out, ReadFile(expected)) << script;
}

INSTANTIATE_TEST_SUITE_P(RealScenes, ScriptPlay, ::testing::ValuesIn(Scripts()),
                         [](const auto& p) { return p.param.stem().string(); });

}  // namespace
