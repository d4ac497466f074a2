#pragma once
// The real executable run as a separate process that a test can talk to, watch and signal
// while it runs: a scripted headless game fed line by line, or a window run.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace dovo::test {

class LiveGame {
public:
    /// `dovovozuzu --headless --quiet --script - --data-dir DIR`, fed through Send.
    explicit LiveGame(const std::string& dataDir);
    /// `dovovozuzu ARGS` with `env` ("NAME=value") added to the test's environment. Standard
    /// output and error both come through Line.
    LiveGame(const std::vector<std::string>& args, const std::vector<std::string>& env);
    /// Kills the process if it still runs.
    ~LiveGame();
    LiveGame(const LiveGame&) = delete;
    LiveGame& operator=(const LiveGame&) = delete;

    /// Writes `lines` to the game's standard input; false when they could not all be written.
    bool Send(const std::string& lines);
    /// The next line the game prints (empty at its end).
    std::string Line();
    /// Lines until the game's output ends.
    std::string Rest();
    void Signal(int sig);
    /// Waits for the end of the process; its status as waitpid gives it.
    int Wait();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int toGame_ = -1;
    FILE* fromGame_ = nullptr;
    int status_ = -1;
};

}  // namespace dovo::test
