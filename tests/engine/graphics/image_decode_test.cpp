/*
 * Decodes small picture files from the fuzzing corpus and checks size, pixels and error text. Good
 * files must give RGBA rows of the right length; bad ones must give an empty image together with a
 * reason. The refusal cases are a table that joins whole, shortened and damaged inputs with the
 * limits to apply and a piece of the expected message. The last test goes through the file loader,
 * which adds failures of its own before any decoding.
 */
#include "engine/graphics/image_decode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a missing picture
// shows up as a failed decode in the test that uses it.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kPictures = DOVO_SOURCE_DIR "/tests/fuzz/corpus/image/";
const std::string kCrashes = DOVO_SOURCE_DIR "/tests/fuzz/crashes/image/";

// Both formats decode to RGBA rows from the top: PNG with its alpha, JPEG (baseline,
// progressive, grey, CMYK) opaque.
TEST(ImageDecodeTest, DecodesPngAndJpeg) {
    std::string error;
    const auto png = dovo::DecodeImage(Read(kPictures + "rgba-2x2.png"), {}, error);
    ASSERT_FALSE(png.empty()) << error;
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.height, 2);
    // Opaque red, then green at alpha 128. Green stays at 255, so colours are not multiplied by
    // alpha.
    const std::vector<std::uint8_t> firstRow{255, 0, 0, 255, 0, 255, 0, 128};
    EXPECT_EQ(std::vector<std::uint8_t>(png.rgba.begin(), png.rgba.begin() + 8), firstRow);

    const struct {
        const char* file;
        int width, height;
    } jpegs[] = {
        {"photo-24x16.jpg", 24, 16}, {"progressive-420-20x12.jpg", 20, 12}, {"grey-9x7.jpg", 9, 7}};
    for (const auto& j : jpegs) {
        // Text left from an earlier file would fail the check that a good decode reports no error.
        error.clear();
        const auto pixels = dovo::DecodeImage(Read(kPictures + j.file), {}, error);
        ASSERT_FALSE(pixels.empty()) << j.file << ": " << error;
        EXPECT_EQ(pixels.width, j.width) << j.file;
        EXPECT_EQ(pixels.height, j.height) << j.file;
        // Four bytes a pixel without row padding: 24 x 16 gives 1536. Fatal, because the next
        // check indexes the data.
        ASSERT_EQ(pixels.rgba.size(), static_cast<std::size_t>(j.width) * j.height * 4);
        EXPECT_EQ(pixels.rgba[3], 255) << j.file;
        EXPECT_TRUE(error.empty()) << j.file << ": " << error;
    }

    // A CMYK file (stored inverted, as print programs do) shows as screen colours.
    const auto cmyk = dovo::DecodeImage(Read(kPictures + "cmyk-8x8.jpg"), {}, error);
    ASSERT_EQ(cmyk.width, 8) << error;
    // Each ink value is scaled by the black value: 40, 200 and 120 times 220 / 255 give 34, 172
    // and 103 in whole numbers. The tolerance of 4 leaves room for JPEG loss.
    const int expected[4] = {40 * 220 / 255, 200 * 220 / 255, 120 * 220 / 255, 255};
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(cmyk.rgba[c], expected[c], 4) << "channel " << c;
}

// Damaged, foreign and oversized files are refused with their reason, the size from the header
// before any pixel; among them the files that once made a decoder misbehave.
TEST(ImageDecodeTest, RefusesWhatItCannotDecodeSafely) {
    const std::string photo = Read(kPictures + "photo-24x16.jpg");
    const std::string png = Read(kPictures + "rgba-2x2.png");
    // Limits are the longest side, then the pixel count. The 24 x 16 photo breaks a side cap of 20
    // although its 384 pixels are far below the other cap; the 2 x 2 PNG has 4 pixels against a
    // cap of 3.
    const struct {
        const char* what;
        std::string bytes;
        dovo::ImageLimits limits;
        const char* reason;
    } cases[] = {
        {"empty", "", {}, "empty"},
        {"text", "<html>not found</html>", {}, "neither PNG nor JPEG"},
        {"JPEG cut in its data", photo.substr(0, photo.size() - 30), {}, "does not decode"},
        {"JPEG cut in its tables", photo.substr(0, photo.size() / 2), {}, "Huffman"},
        {"truncated PNG", png.substr(0, png.size() - 20), {}, "does not decode"},
        {"JPEG wider than the side cap", photo, {20, 1 << 20}, "24 x 16 pixels is over the limit"},
        {"PNG over the pixel cap", png, {8192, 3}, "2 x 2 pixels is over the limit"},
        {"empty first PNG data chunk", Read(kCrashes + "png-empty-first-data-chunk.png"), {}, ""},
        {"PNG data chunk claiming gigabytes",
         Read(kCrashes + "png-data-chunk-claiming-gigabytes.png"),
         {},
         ""},
        {"JPEG Huffman table of over 256 codes",
         Read(kCrashes + "jpeg-huffman-table-over-256-codes.jpg"),
         {},
         "Huffman"},
        {"JPEG Huffman table past the end",
         Read(kCrashes + "jpeg-huffman-table-past-the-end.jpg"),
         {},
         ""},
        {"JPEG Huffman table after fill bytes",
         Read(kCrashes + "jpeg-huffman-table-after-fill-bytes.jpg"),
         {},
         ""},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so a reason cannot carry over from the one before.
        std::string error;
        EXPECT_TRUE(dovo::DecodeImage(c.bytes, c.limits, error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ImageDecodeTest, LoadsFilesAndSaysWhyNot) {
    const dovo::test::TempDir dir("image");
    std::string error;
    EXPECT_EQ(dovo::LoadImageFile(kPictures + "grey-3x1.png", {}, error).width, 3) << error;
    // A directory gets its own message, distinct from that of a file that is not there.
    EXPECT_TRUE(dovo::LoadImageFile(dir.path().string(), {}, error).empty());
    EXPECT_NE(error.find("a directory"), std::string::npos) << error;
    EXPECT_TRUE(dovo::LoadImageFile((dir.path() / "missing.png").string(), {}, error).empty());
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
