/*
 * Runs a command through popen, gathers its output until that closes, then takes the exit code
 * from pclose, leaving -1 if the pipe failed or a signal ended the shell.
 */
#include "support/run_command.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace dovo::test {

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) result.output += buffer.data();
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace dovo::test
