#pragma once
// Runs the real executable headless on a script, as QA would from a shell.
#include <string>

/// Runs `dovovozuzu --headless --quiet --script FILE ARGS` with `script` written to a temporary
/// FILE; returns what it printed (standard output and error together) and sets `status` as
/// pclose gives it (-1 when it could not be started).
std::string RunExe(const std::string& args, const std::string& script, int& status);
