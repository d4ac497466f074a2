#include "engine/store/data_dir.h"

#include <cstdlib>

namespace dovo {

std::filesystem::path ResolveDataDir(const std::string& flag) {
    if (!flag.empty()) return flag;
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored, not resolved
    // against whatever the working directory happens to be.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "dovovozuzu";
    }
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "dovovozuzu";
    return {};
}

}  // namespace dovo
