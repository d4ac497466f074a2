/*
 * Writes the script to a temporary file, runs the game on it through popen and gathers the output;
 * the directory lasts until the function returns, after the game has ended.
 */
#include "support/run_exe.h"

#include <array>
#include <cstdio>
#include <fstream>

#include "support/temp_dir.h"

std::string RunExe(const std::string& args, const std::string& script, int& status) {
    const dovo::test::TempDir temp("script");
    const std::string path = (temp / "play.script").string();
    {
        // The inner block closes the stream, so the script is fully written before the game
        // starts.
        std::ofstream f(path);
        f << script;
    }
    const std::string cmd =
        std::string(DOVO_EXE) + " --headless --quiet --script " + path + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    status = pipe ? ::pclose(pipe) : -1;
    return out;
}
