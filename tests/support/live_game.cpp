/*
 * Starts the game with fork and execve, its standard input and output joined to this process by
 * pipes. Send writes to one pipe, Line and Rest read the other, and Wait reaps the process and
 * keeps its status. That stored status, negative until then, tells the destructor whether there is
 * still a process to kill.
 */
#include "support/live_game.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>

extern char** environ;

namespace dovo::test {

LiveGame::LiveGame(const std::string& dataDir)
    : LiveGame({"--headless", "--quiet", "--script", "-", "--data-dir", dataDir}, {}) {}

LiveGame::LiveGame(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    // Everything execve needs is built before the fork: the child only rewires and execs.
    std::vector<std::string> argStrings = {DOVO_EXE};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = env;  // these replace the test's own of the same name
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The name keeps its "=", so a given "HOME=/x" replaces HOME but leaves a variable such as
        // HOMEPAGE alone.
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string& mine : env) replaced = replaced || mine.starts_with(name);
        if (!replaced) envStrings.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(in[1]);
        ::close(out[0]);
        ::execve(DOVO_EXE, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toGame_ = in[1];
    fromGame_ = ::fdopen(out[0], "r");
}

LiveGame::~LiveGame() {
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        // Reaps the killed process so that it does not linger as a zombie.
        Wait();
    }
    if (fromGame_) std::fclose(fromGame_);
    if (toGame_ >= 0) ::close(toGame_);
}

bool LiveGame::Send(const std::string& lines) {
    return ::write(toGame_, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
}

std::string LiveGame::Line() {
    std::array<char, 4096> buffer{};
    // A line longer than 4095 characters comes back in pieces over several calls.
    return fromGame_ && std::fgets(buffer.data(), buffer.size(), fromGame_) ? buffer.data() : "";
}

std::string LiveGame::Rest() {
    // A blank line still holds its newline, so only the end of the output stops the loop.
    std::string all, line;
    while (!(line = Line()).empty()) all += line;
    return all;
}

void LiveGame::Signal(int sig) { ::kill(pid_, sig); }

int LiveGame::Wait() {
    // A process can be reaped only once, so later calls return the stored status.
    if (status_ < 0) ::waitpid(pid_, &status_, 0);
    return status_;
}

}  // namespace dovo::test
