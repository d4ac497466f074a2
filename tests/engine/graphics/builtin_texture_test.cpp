/*
 * Checks that each listed built-in texture paints a full RGBA picture, byte for byte the same on a
 * second call, and that unlisted names give an empty one.
 */
#include "engine/graphics/builtin_texture.h"

#include <gtest/gtest.h>

#include <set>

namespace dovo {
namespace {

TEST(BuiltinTexture, EveryNamePaintsTheSamePictureEachTime) {
    for (std::string_view name : BuiltinTextureNames()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_TRUE(IsBuiltinTexture(name));
        const TexturePixels a = MakeBuiltinTexture(name);
        ASSERT_FALSE(a.empty());
        ASSERT_EQ(a.rgba.size(), static_cast<std::size_t>(a.width * a.height * 4));
        EXPECT_EQ(a.rgba, MakeBuiltinTexture(name).rgba);
        std::set<std::uint32_t> colours;
        // Packs the four bytes of a pixel into one number, red lowest, so that the set's size is
        // the count of distinct colours; only "white" may have just one.
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            colours.insert(a.rgba[i] | a.rgba[i + 1] << 8 | a.rgba[i + 2] << 16 |
                           static_cast<std::uint32_t>(a.rgba[i + 3]) << 24);
        if (name != "white") {
            EXPECT_GT(colours.size(), 1u) << "a pattern, not a flat colour";
        }
    }
}

TEST(BuiltinTexture, UnknownNamesPaintNothing) {
    EXPECT_FALSE(IsBuiltinTexture("Road"));  // names are exact
    EXPECT_TRUE(MakeBuiltinTexture("Road").empty());
    EXPECT_TRUE(MakeBuiltinTexture("").empty());
}

}  // namespace
}  // namespace dovo
