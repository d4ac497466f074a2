#pragma once
// Runs a shell command (the game's executable, a tool) and collects what it prints.
#include <string>

namespace dovo::test {

struct CommandResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string output;
};

/// Runs `command` through the shell; `output` is its standard output (append 2>&1 for both).
CommandResult RunCommand(const std::string& command);

}  // namespace dovo::test
