#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace dovo {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

std::string TooLarge(const std::filesystem::path& path, std::size_t maxBytes) {
    return path.string() + ": is larger than the limit of " + std::to_string(maxBytes) + " bytes";
}

// The file at `path` open for reading, or -1 with `error` filled. What is not a regular file is
// refused by its status before it is opened, and again by the status of what was opened (it
// may have been swapped meanwhile); opening without blocking means that even then a FIFO
// cannot hold the game.
int OpenRegular(const std::filesystem::path& path, std::size_t maxBytes, struct stat& info,
                std::string& error) {
    const auto refuse = [&](const struct stat& s) {
        if (S_ISDIR(s.st_mode)) {
            error = path.string() + ": is a directory, not a file";
        } else if (!S_ISREG(s.st_mode)) {
            error = path.string() + ": is " + KindOf(s.st_mode) + ", not a regular file";
        } else if (static_cast<std::uintmax_t>(s.st_size) > maxBytes) {
            error = TooLarge(path, maxBytes);
        } else {
            return false;
        }
        return true;
    };
    const auto cannot = [&] {
        error = path.string() + ": cannot be read: " + std::strerror(errno);
        return -1;
    };
    if (::stat(path.c_str(), &info) != 0) return cannot();
    if (refuse(info)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return cannot();
    if (::fstat(fd, &info) != 0) {
        cannot();
    } else if (!refuse(info)) {
        return fd;
    }
    ::close(fd);
    return -1;
}

}  // namespace

bool CheckRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& error) {
    struct stat info {};
    const int fd = OpenRegular(path, maxBytes, info, error);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                     std::string& error) {
    struct stat info {};
    const int fd = OpenRegular(path, maxBytes, info, error);
    if (fd < 0) return false;
    std::string text;
    bool ok = true;
    try {
        // One byte beyond the limit tells a file at the limit from one over it.
        text.resize(std::min(static_cast<std::size_t>(info.st_size), maxBytes) + 1);
        std::size_t got = 0;
        for (;;) {
            if (got == text.size()) {
                if (got > maxBytes) {
                    error = TooLarge(path, maxBytes);
                    ok = false;
                    break;
                }
                text.resize(std::min(maxBytes + 1, text.size() * 2 + 4096));
            }
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                error = path.string() + ": cannot be read: " + std::strerror(errno);
                ok = false;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
    } catch (const std::bad_alloc&) {
        error = path.string() + ": cannot be read: not enough memory for " +
                std::to_string(info.st_size) + " bytes";
        ok = false;
    }
    ::close(fd);
    if (ok) out = std::move(text);
    return ok;
}

}  // namespace dovo
