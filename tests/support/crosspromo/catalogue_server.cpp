/*
 * Runs the Python web server as a child process and hands its addresses to the tests. The
 * constructor connects two pipes to the child: the server reports its ports once through its
 * standard output, and its standard input stays open for as long as it should run. Those reported
 * ports are what the URL builders use, so they mean something only while error() is empty. The
 * destructor closes the input pipe and waits for the child to end.
 */
#include "support/crosspromo/catalogue_server.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The bare name is the fallback, which posix_spawnp looks up on the PATH.
const char* Python() {
    // The system's interpreter first: the server needs nothing beyond its standard library.
    return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

}  // namespace

CatalogueServer::CatalogueServer() {
    std::filesystem::create_directories(dir_ / "catalogues");

    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        error_ = "cannot make pipes";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    // The child must not keep the write end of its own input, or closing toServer_ would never
    // show it an end of file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = DOVO_SOURCE_DIR "/tests/support/crosspromo/catalogue_server.py";
    const std::string fixtures = DOVO_FIXTURES "/crosspromo";
    const std::string work = dir_.path().string();
    // argv only borrows the characters of script, fixtures and work, so those strings have to live
    // until the spawn call returns.
    std::vector<char*> argv{const_cast<char*>(Python()), const_cast<char*>(script.c_str()),
                            const_cast<char*>(fixtures.c_str()), const_cast<char*>(work.c_str()),
                            nullptr};
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // With the parent's copy gone, a child that dies early ends the read below with 0 instead of
    // using up the whole 30 seconds.
    close(out[1]);
    toServer_ = in[1];
    if (spawned != 0) {
        // The destructor signals and waits only for a positive pid.
        pid_ = -1;
        close(out[0]);
        error_ = "cannot run python3";
        return;
    }

    // One line of JSON once it listens; the certificates take a moment to make.
    std::string line;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        pollfd fd{out[0], POLLIN, 0};
        // A poll lasts at most 100 ms, so the deadline is tested again even when nothing arrives.
        if (poll(&fd, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    try {
        const auto ports = nlohmann::json::parse(line.substr(0, line.find('\n')));
        https_ = ports.at("https").get<int>();
        untrusted_ = ports.at("untrusted").get<int>();
        http_ = ports.at("http").get<int>();
        refused_ = ports.at("refused").get<int>();
        caFile_ = ports.at("ca").get<std::string>();
        for (const char* failure : {"expired", "mismatch", "unknown-issuer"})
            tls_[failure] = ports.at(failure).get<int>();
    } catch (const std::exception&) {
        error_ = "the server did not start (is openssl installed?): \"" + line + "\"";
    }
}

CatalogueServer::~CatalogueServer() {
    if (toServer_ >= 0) close(toServer_);  // the server ends when its input closes
    if (pid_ > 0) {
        int status = 0;
        for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Still 0 after about a second (50 waits of 20 ms) means the child is running. Had the
        // loop already reaped it, this call returns -1 and no signal goes to a stale pid.
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
}

std::string CatalogueServer::base() const { return "https://127.0.0.1:" + std::to_string(https_); }
std::string CatalogueServer::untrustedBase() const {
    return "https://127.0.0.1:" + std::to_string(untrusted_);
}
std::string CatalogueServer::httpBase() const {
    return "http://127.0.0.1:" + std::to_string(http_);
}
std::string CatalogueServer::refusedBase() const {
    return "https://127.0.0.1:" + std::to_string(refused_);
}

// An unknown failure name gives port 0.
std::string CatalogueServer::tlsBase(const std::string& failure) const {
    const auto it = tls_.find(failure);
    return "https://127.0.0.1:" + std::to_string(it == tls_.end() ? 0 : it->second);
}

std::string CatalogueServer::CatalogueHost(const std::string& catalogue,
                                           const std::string& param) const {
    return base() + "/c/" + catalogue + (param.empty() ? "" : "/" + param);
}

// The temporary stream closes at the end of the statement, so the file is complete on return.
void CatalogueServer::WriteCatalogue(const std::string& name, const std::string& xml) const {
    std::ofstream(dir_ / "catalogues" / (name + ".xml"), std::ios::binary) << xml;
}
