#pragma once
// The scene checker of `dovovozuzu --check-scene FILE`: reads a scene or a template as the
// game would load it, against the component registry and the project's tags and templates,
// and lists every fault with its place, without running anything.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace dovo {

/// Checks `file` against the project in `assetsDir`. Prints each fault on its own line on
/// `err`, or "FILE: ok" on `out` when there is none; returns 0 when clean, 2 otherwise.
int CheckSceneCommand(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                      std::ostream& out, std::ostream& err);

}  // namespace dovo
