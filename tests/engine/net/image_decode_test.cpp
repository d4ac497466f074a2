#include "engine/net/image_decode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files the packaged decoder mishandles (a JPEG Huffman table of over 256 codes makes it write
// past its tables; an empty first PNG data chunk makes it copy into a null buffer) are refused
// with an error, while sound files of both kinds still decode.
TEST(ImageDecodeTest, RefusesFilesTheDecoderMishandles) {
    std::string error;
    const auto photo = dovo::net::DecodeImage(Read(DOVO_FIXTURES "/crosspromo/photo.jpg"), 1 << 20,
                                              "photo.jpg", error);
    ASSERT_TRUE(photo) << error;
    EXPECT_EQ(photo->width(), 24);
    EXPECT_EQ(photo->height(), 16);
    error.clear();
    const auto png = dovo::net::DecodeImage(
        Read(DOVO_SOURCE_DIR "/tests/fuzz/corpus/image/rgba-2x2.png"), 1 << 20, "rgba.png", error);
    ASSERT_TRUE(png) << error;
    EXPECT_EQ(png->width(), 2);

    const struct {
        const char* file;
        const char* reason;
    } cases[] = {{"jpeg-huffman-table-over-256-codes.jpg", "Huffman"},
                 {"jpeg-huffman-table-past-the-end.jpg", "Huffman"},
                 {"jpeg-huffman-table-after-fill-bytes.jpg", "Huffman"},
                 {"png-empty-first-data-chunk.png", "empty first PNG data chunk"}};
    for (const auto& c : cases) {
        const std::string bad = Read(std::string(DOVO_SOURCE_DIR "/tests/fuzz/crashes/image/") + c.file);
        ASSERT_FALSE(bad.empty()) << c.file;
        error.clear();
        EXPECT_FALSE(dovo::net::DecodeImage(bad, 1 << 20, c.file, error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
}

}  // namespace
