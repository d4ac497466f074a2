// The desktop's way to hand an address over (app/app_services.h): the handler program.
#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/app/app_services.h"

extern char** environ;

namespace dovo {

bool LaunchUrlHandler(const std::string& program, const std::string& url) {
    // Run the handler directly; the address is one argument and no shell sees it.
    std::string handler = program;
    std::vector<char*> argv{handler.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, handler.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Reap it without waiting for the browser: the handler returns once it has handed over.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

}  // namespace dovo
