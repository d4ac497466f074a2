#pragma once
// Where the progress store lives.
#include <filesystem>
#include <string>

namespace dovo {

/// The data directory: `flag` when non-empty (as given), else $XDG_DATA_HOME/dovovozuzu when
/// XDG_DATA_HOME is set and absolute, else $HOME/.local/share/dovovozuzu; an empty path when
/// neither variable gives one (Store::Open then reports it).
std::filesystem::path ResolveDataDir(const std::string& flag);

}  // namespace dovo
