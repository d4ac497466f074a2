#pragma once
// A fresh, private directory under the system's temporary directory, removed with everything
// in it when the object goes. Tests and benchmarks make their data directories here.
//
//   dovo::test::TempDir dir("store");     // /tmp/dovo-store-a1B2c3
//   auto store = Store::Open(dir.path() / "data", error);
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace dovo::test {

class TempDir {
public:
    /// Makes the directory; throws std::runtime_error when it cannot (a full or read-only
    /// temporary directory), which fails the test rather than letting it write elsewhere.
    explicit TempDir(const std::string& label) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("dovo-" + label + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// A path inside the directory.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace dovo::test
