#pragma once
// Reading the files the game is given (scenes, templates, project.json, scripts, pictures):
// only regular files, and only up to a size the caller names. A FIFO is never opened for a
// blocking read, so it cannot hang the game, and a link to /dev/zero or another device is
// refused before a byte is read, so it cannot fill the memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace dovo {

/// Whether `path` (links followed) is a regular file of at most `maxBytes` bytes that can be
/// opened for reading; checked without reading it. Otherwise false, with `error` naming the path
/// and why: "PATH: is a directory, not a file", "PATH: is a FIFO, not a regular file", "PATH:
/// is larger than the limit of N bytes", "PATH: cannot be read: REASON".
bool CheckRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& error);

/// Reads the regular file at `path` whole into `out`: the checks of CheckRegularFile, the size
/// checked again while reading (a file that grows past the limit, or one that claims no size,
/// stops there). On failure `out` is left as it was.
bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                     std::string& error);

}  // namespace dovo
