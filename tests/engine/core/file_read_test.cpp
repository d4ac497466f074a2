// The one reader of the files the game is given: regular files only, never read past their
// limit, and a special file refused without a read that could hang or run without end.
#include "engine/core/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(FileReadTest, OnlyRegularFilesWithinTheirLimitAreRead) {
    const dovo::test::TempDir dir("fileread");
    std::ofstream(dir / "ten.txt") << "0123456789";
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_symlink(dir / "ten.txt", dir / "link.txt");
    std::ofstream(dir / "sparse.json").close();
    fs::resize_file(dir / "sparse.json", 1u << 30);  // a gigabyte that takes no room
    const struct {
        fs::path path;
        std::size_t limit;
        std::string error;  // empty: read whole
    } cases[] = {
        {dir / "ten.txt", 10, ""},
        {dir / "link.txt", 10, ""},
        {dir / "ten.txt", 9, (dir / "ten.txt").string() + ": is larger than the limit of 9 bytes"},
        {dir / "fifo", 100, (dir / "fifo").string() + ": is a FIFO, not a regular file"},
        {dir / "zero.json", 100,
         (dir / "zero.json").string() + ": is a character device, not a regular file"},
        {"/dev/urandom", 100, "/dev/urandom: is a character device, not a regular file"},
        {dir / "sparse.json", 1000,
         (dir / "sparse.json").string() + ": is larger than the limit of 1000 bytes"},
        {dir.path(), 100, dir.path().string() + ": is a directory, not a file"},
        {dir / "missing", 100,
         (dir / "missing").string() + ": cannot be read: No such file or directory"},
        // A file that claims no size and has more to say: the limit holds while it is read.
        {"/proc/self/status", 64, "/proc/self/status: is larger than the limit of 64 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text = "kept", error;
        const bool read = dovo::ReadRegularFile(c.path, c.limit, text, error);
        EXPECT_EQ(read, c.error.empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, read ? "0123456789" : "kept");
        // The check that reads nothing agrees, except where only reading can tell.
        if (c.path == "/proc/self/status") continue;
        error.clear();
        EXPECT_EQ(dovo::CheckRegularFile(c.path, c.limit, error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
