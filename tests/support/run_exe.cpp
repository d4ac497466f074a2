#include "support/run_exe.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

std::string RunExe(const std::string& args, const std::string& script, int& status) {
    const std::string path =
        std::filesystem::temp_directory_path() / ("dovo-script-" + std::to_string(::getpid()));
    {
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
    std::filesystem::remove(path);
    return out;
}
