/*
 * Checks sprites and the textures beneath them, from the built-in shapes to sprites named in data.
 * Shapes are sampled at chosen points for coverage, textures are built from raw bytes with good
 * and bad sizes, and rectangles are followed to their texture coordinates. Refused textures and
 * rectangles come back as null, and texture refusals are logged, whereas refused sprite data
 * throws a FieldError.
 */
#include "engine/ui/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/builtin_sprites.h"
#include "support/ui_probe.h"

namespace {

using dovo::Texture;

// Alpha at a point of the shapes' 64-unit grid (the round ones are painted finer).
std::uint8_t Alpha(const dovo::Sprite& s, int x, int row) {
    // Pixels per grid unit: a texture 256 wide gives 4, so grid point (7, 7) reads pixel (28, 28).
    // The lower bound of 1 keeps a texture narrower than 64 from giving 0, which would send every
    // sample to pixel (0, 0).
    const int perUnit = std::max(s.texture()->width() / 64, 1);
    // PixelAt packs red in the highest byte and alpha in the lowest, so the mask leaves alpha.
    return static_cast<std::uint8_t>(s.texture()->PixelAt(x * perUnit, row * perUnit) & 0xFF);
}

// Names are compared as an ordered list, so adding or moving a shape means changing this test too.
TEST(BuiltinSprites, EveryShapeIsWhiteWithItsOwnCoverage) {
    const auto& names = dovo::BuiltinSpriteNames();
    EXPECT_EQ(names, (std::vector<std::string>{"white", "circle", "ring", "rounded",
                                               "rounded-frame", "arrow", "radial"}));
    for (const std::string& name : names) {
        const dovo::SpriteRef s = dovo::BuiltinSprite(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->name(), "builtin:" + name);
        EXPECT_EQ(dovo::BuiltinSprite(name), s) << "made once and shared";
        EXPECT_EQ(s->pivot(), dovo::Vec2(0.5f, 0.5f));
        // The shift drops alpha and leaves the three colour bytes: the pixel must be white
        // whatever its coverage.
        EXPECT_EQ(s->texture()->PixelAt(s->texture()->width() / 2, 0) >> 8, 0xFFFFFFu) << name;
    }
    EXPECT_EQ(dovo::BuiltinSprite("nope"), nullptr);
    // The round shapes are painted finer than their grid, their corners still 16 units.
    for (const char* name : {"rounded", "rounded-frame"}) {
        const dovo::Sprite& s = *dovo::BuiltinSprite(name);
        EXPECT_GE(s.texture()->width(), 256) << name;
        // The border is stored in pixels. At 4 pixels per unit, for instance, 64 pixels make the
        // 16 units wanted here.
        EXPECT_FLOAT_EQ(s.border().left / s.pixelsPerUnit(), 16) << name;
    }

    struct Probe {
        const char* sprite;
        int x, row;
        bool opaque;
    };
    // Rows count downwards from the top. For the corner of "rounded-frame", measure from (16, 16),
    // the centre of a 16-unit rounding: (0, 0) is about 22.6 away and outside, (7, 7) about 12.7
    // and on the band, (12, 12) about 5.7 and in the hollow.
    const Probe probes[] = {
        {"white", 0, 0, true},
        {"white", 3, 3, true},
        {"circle", 32, 32, true},
        {"circle", 0, 0, false},
        {"circle", 32, 1, true},
        {"ring", 32, 32, false},
        {"ring", 32, 3, true},
        {"ring", 0, 0, false},
        {"rounded", 32, 32, true},
        {"rounded", 0, 0, false},
        {"rounded", 0, 32, true},
        {"arrow", 32, 6, true},
        {"arrow", 32, 55, false},
        {"arrow", 10, 55, true},
        {"arrow", 5, 5, false},
        {"radial", 32, 32, true},
        {"radial", 0, 0, false},
        // The outline: its band and round outer corners, nothing inside.
        {"rounded-frame", 32, 32, false},
        {"rounded-frame", 32, 2, true},
        {"rounded-frame", 0, 0, false},
        {"rounded-frame", 7, 7, true},
        {"rounded-frame", 12, 12, false},
    };
    for (const Probe& p : probes) {
        const std::uint8_t a = Alpha(*dovo::BuiltinSprite(p.sprite), p.x, p.row);
        // A covered point may fall a little short of 255, which leaves room for smoothed edges,
        // but a clear point must be exactly 0.
        if (p.opaque)
            EXPECT_GT(a, 200) << p.sprite << " at " << p.x << "," << p.row;
        else
            EXPECT_EQ(a, 0) << p.sprite << " at " << p.x << "," << p.row;
    }
}

TEST(Texture, RefusesSizesAndDataThatDoNotAgree) {
    dovo::Log::Get().SetEcho(false);
    dovo::Log::Get().TakeCaptured();
    // 2 x 2 pixels of 4 bytes need 16, one more than given.
    EXPECT_FALSE(Texture::FromPixels("short", 2, 2, std::vector<std::uint8_t>(15)));
    // Zero width needs zero bytes, so the data agrees with the size here; the empty size itself is
    // refused.
    EXPECT_FALSE(Texture::FromPixels("empty", 0, 2, {}));
    EXPECT_FALSE(Texture::FromPixels("huge", Texture::kMaxSize + 1, 1, {}));
    const auto log = dovo::Log::Get().TakeCaptured();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "ui: [short] texture refused: expected 16 bytes of RGBA, got 15");

    auto a = Texture::FromPixels("a", 1, 1, {1, 2, 3, 4});
    auto b = Texture::FromPixels("b", 1, 1, {1, 2, 3, 4});
    ASSERT_TRUE(a && b);
    // Equal pixels do not make equal textures: each one has its own id.
    EXPECT_NE(a->id(), b->id());
    EXPECT_EQ(a->PixelAt(0, 0), 0x01020304u);
    const auto version = a->version();
    EXPECT_TRUE(a->SetPixels(1, 1, {9, 9, 9, 9}));
    // The version grows with a successful change of pixels, so a holder of the texture can tell
    // that its content is new.
    EXPECT_GT(a->version(), version);
    // 2 x 1 needs 8 bytes and gets 4. The refusal must leave the texture as it was, hence the
    // width check that follows.
    EXPECT_FALSE(a->SetPixels(2, 1, {9, 9, 9, 9}));
    EXPECT_EQ(a->width(), 1);
    dovo::Log::Get().TakeCaptured();
}

TEST(Sprite, RectanglesMapToStoredRowsAndMustLieInsideTheTexture) {
    dovo::Log::Get().SetEcho(false);
    // 4 x 2 pixels; the lower-right quarter in sprite terms is the second stored row's right half.
    auto texture = Texture::FromPixels("pic", 4, 2, std::vector<std::uint8_t>(32, 255));
    auto whole = dovo::Sprite::FromTexture(texture);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->rect(), (dovo::PixelRect{0, 0, 4, 2}));
    EXPECT_EQ(whole->uvMin(), dovo::Vec2(0, 0));
    EXPECT_EQ(whole->uvMax(), dovo::Vec2(1, 1));
    // Rectangles count y from the bottom, stored rows from the top. With x 2, y 0 and size 2 x 1
    // in a 4 x 2 texture, u runs from 2/4 to 4/4, and the bottom row is stored row 1, so v runs
    // from 1/2 to 2/2.
    auto corner = dovo::Sprite::Create(texture, {2, 0, 2, 1}, {0, 0});
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->uvMin(), dovo::Vec2(0.5f, 0.5f));
    EXPECT_EQ(corner->uvMax(), dovo::Vec2(1, 1));
    // x 3 plus width 2 ends at 5, past the texture's width of 4.
    EXPECT_FALSE(dovo::Sprite::Create(texture, {3, 0, 2, 1}, {0, 0}));  // reaches outside
    EXPECT_FALSE(dovo::Sprite::Create(texture, {0, 0, 0, 1}, {0, 0}));  // empty
    EXPECT_FALSE(dovo::Sprite::FromTexture(nullptr));
    dovo::Log::Get().TakeCaptured();
}

// A colour without alpha is taken as opaque, and its sprite is named with all eight digits:
// "#FF0000" becomes "#FF0000FF".
TEST(Sprite, DataNamesABuiltinOrAColour) {
    dovo::World world;
    dovo_test::FieldLoader loader(world);
    struct Case {
        nlohmann::json data;
        std::string name;  // of the sprite loaded, or the start of the error
        bool ok;
    };
    const Case cases[] = {
        {"builtin:circle", "builtin:circle", true},
        {"#FF0000", "#FF0000FF", true},
        {"#00FF0080", "#00FF0080", true},
        {nullptr, "", true},
        {"builtin:square", "unknown builtin sprite \"builtin:square\" (one of: white, circle",
         false},
        {"images/logo.png", "expected a sprite", false},
        {5, "expected a sprite", false},
    };
    for (const Case& c : cases) {
        // Starts from a real sprite so that the null case proves something: loading null has to
        // clear the reference, not leave it alone.
        dovo::SpriteRef sprite = dovo::BuiltinSprite("white");
        try {
            dovo::Codec<dovo::SpriteRef>::Load(sprite, c.data, loader);
            // Reached only if Load did not throw, so bad data that slips through fails here.
            EXPECT_TRUE(c.ok) << c.data;
            EXPECT_EQ(sprite ? sprite->name() : "", c.name);
        } catch (const dovo::FieldError& e) {
            EXPECT_FALSE(c.ok) << c.data;
            // rfind with position 0 can match only at the start, which makes this a prefix test;
            // the rest of the message is left open.
            EXPECT_EQ(e.message.rfind(c.name, 0), 0u) << e.message;
        }
    }
    dovo::SpriteRef red;
    dovo::Codec<dovo::SpriteRef>::Load(red, "#FF0000", loader);
    EXPECT_EQ(red->texture()->PixelAt(1, 1), 0xFF0000FFu);
}

}  // namespace
