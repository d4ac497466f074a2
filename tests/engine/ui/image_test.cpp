/*
 * Checks the fill amount of an image and the triangles built for it. The mesh tests set an image's
 * fields, have BuildImageMesh fill a vector, and judge the result by total area, bounds and
 * texture coordinates rather than by an exact list of vertices. Area and bounds are needed
 * together: a quarter filled from the left and one from the right have the same area of 5000 and
 * differ only in their bounds. Rectangular pieces take six vertices, two triangles each.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/image_mesh.h"
#include "support/ui_probe.h"

namespace {

using dovo::FillMethod;
using dovo::Image;
using dovo::ImageType;
using dovo::Vec2;

TEST(Image, FillAmountStaysWithinZeroToOne) {
    dovo::World world;
    auto* image = world.CreateObject("Bar").AddComponent<Image>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1},
                                             {1, 1},       {0, 0},  {nan, 0}};
    // NaN compares false with everything, so a clamp made of comparisons alone can let it through;
    // it has to end as 0.
    for (auto [set, expected] : cases) {
        image->SetFillAmount(set);
        EXPECT_EQ(image->fillAmount(), expected) << set;
    }
    // The range has to hold for values loaded from field data too, not just for those given to
    // SetFillAmount.
    ASSERT_EQ(dovo_test::FieldLoader(world).Load(*image, {{"fillAmount", 1.5}}), "");
    EXPECT_EQ(image->fillAmount(), 1);
}

// A 200 x 100 rectangle with its pivot at the centre.
const dovo::UiRect kRect{{-100, -50}, {100, 50}};

struct Bounds {
    // Starts inside out, so the first vertex sets both corners. An empty mesh leaves lo above hi.
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
};
Bounds BoundsOf(const std::vector<dovo::UiVertex>& mesh) {
    Bounds b;
    for (const auto& v : mesh) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    return b;
}

TEST(ImageMesh, FilledImagesCoverTheirFillAmountFromTheirOrigin) {
    struct Case {
        const char* name;
        ImageType type;
        FillMethod method;
        // The edge the fill starts from: 0 left and 1 right for Horizontal, 0 bottom and 1 top for
        // Vertical, and 0 bottom, 1 right, 2 top for Radial360.
        int origin;
        bool clockwise;
        float amount;
        // A radial sweep follows the rectangle's proportions, not true degrees. Three eighths
        // clockwise from the right is the lower right quarter, 5000, plus half of the lower left
        // one cut along its diagonal, 2500: 7500 of 20000, or 0.375. A true 45 degrees in that
        // last part would cover only 1250.
        float areaFraction;
        Vec2 lo, hi;  // bounds of what is covered
    };
    const Case cases[] = {
        {"simple ignores the fill",
         ImageType::Simple,
         FillMethod::Horizontal,
         0,
         true,
         0.2f,
         1,
         {-100, -50},
         {100, 50}},
        {"horizontal from the left",
         ImageType::Filled,
         FillMethod::Horizontal,
         0,
         true,
         0.25f,
         0.25f,
         {-100, -50},
         {-50, 50}},
        {"horizontal from the right",
         ImageType::Filled,
         FillMethod::Horizontal,
         1,
         true,
         0.25f,
         0.25f,
         {50, -50},
         {100, 50}},
        {"vertical from the bottom",
         ImageType::Filled,
         FillMethod::Vertical,
         0,
         true,
         0.5f,
         0.5f,
         {-100, -50},
         {100, 0}},
        {"vertical from the top",
         ImageType::Filled,
         FillMethod::Vertical,
         1,
         true,
         0.1f,
         0.1f,
         {-100, 40},
         {100, 50}},
        {"radial quarter from the top, clockwise",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         true,
         0.25f,
         0.25f,
         {0, 0},
         {100, 50}},
        {"radial quarter from the top, counter-clockwise",
         ImageType::Filled,
         FillMethod::Radial360,
         2,
         false,
         0.25f,
         0.25f,
         {-100, 0},
         {0, 50}},
        {"radial half from the bottom",
         ImageType::Filled,
         FillMethod::Radial360,
         0,
         true,
         0.5f,
         0.5f,
         {-100, -50},
         {0, 50}},
        {"radial three eighths from the right",
         ImageType::Filled,
         FillMethod::Radial360,
         1,
         true,
         0.375f,
         0.375f,
         {-100, -50},
         {100, 0}},
        {"radial full",
         ImageType::Filled,
         FillMethod::Radial360,
         3,
         true,
         1,
         1,
         {-100, -50},
         {100, 50}},
    };
    dovo::World world;
    auto* image = world.CreateObject("Timer").AddComponent<Image>();
    for (const Case& c : cases) {
        // One image serves all the cases, so each pass sets every field the table varies; none may
        // carry over.
        image->type = c.type;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        std::vector<dovo::UiVertex> mesh;
        dovo::BuildImageMesh(*image, kRect, mesh);
        EXPECT_NEAR(dovo::MeshArea(mesh), c.areaFraction * 200 * 100, 1) << c.name;
        const Bounds b = BoundsOf(mesh);
        EXPECT_NEAR(b.lo.x, c.lo.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.lo.y, c.lo.y, 1e-3f) << c.name;
        EXPECT_NEAR(b.hi.x, c.hi.x, 1e-3f) << c.name;
        EXPECT_NEAR(b.hi.y, c.hi.y, 1e-3f) << c.name;
    }
    // The image is still Filled from the last case, which matters because Simple ignores the
    // amount. Nothing filled has to mean no vertices, not triangles without area.
    image->SetFillAmount(0);
    std::vector<dovo::UiVertex> empty;
    dovo::BuildImageMesh(*image, kRect, empty);
    EXPECT_TRUE(empty.empty());
}

TEST(ImageMesh, SpriteCoordinatesAndPreservedAspect) {
    dovo::World world;
    auto* image = world.CreateObject("Icon").AddComponent<Image>();
    // 4 x 2 pixels shown in a square: kept at 2:1, it fills the width and half the height.
    auto texture = dovo::Texture::FromPixels("wide", 4, 2, std::vector<std::uint8_t>(32, 255));
    image->sprite = dovo::Sprite::FromTexture(texture);
    image->preserveAspect = true;
    std::vector<dovo::UiVertex> mesh;
    dovo::BuildImageMesh(*image, {{-50, -50}, {50, 50}}, mesh);
    EXPECT_NEAR(dovo::MeshArea(mesh), 100 * 50, 1e-2f);
    const Bounds b = BoundsOf(mesh);
    // The 50 units of height left over are split evenly, so the picture stays centred at y
    // -25..25.
    EXPECT_EQ(b.lo, Vec2(-50, -25));
    EXPECT_EQ(b.hi, Vec2(50, 25));
    for (const auto& v : mesh) {
        // The top edge shows the first stored row (v = 0), the bottom edge the last (v = 1).
        EXPECT_EQ(v.uv.y, v.position.y > 0 ? 0 : 1);
        EXPECT_EQ(v.uv.x, v.position.x > 0 ? 1 : 0);
    }
}

// The builtin rounded sprite: a 64-unit grid with a border of 16 units on every side.
TEST(ImageMesh, SlicedImagesKeepTheirCornersAtTheBordersSize) {
    dovo::World world;
    auto* image = world.CreateObject("Panel").AddComponent<Image>();
    image->sprite = dovo::BuiltinSprite("rounded");
    image->type = ImageType::Sliced;
    struct Case {
        const char* name;
        dovo::UiRect rect;
        // Divides the drawn border: 16 / 0.5 = 32.
        float multiplier;
        Vec2 corner;  // size of the bottom-left piece
        // A grid of 3 x 3, less the pieces without area. The pill needs 32 units each way for its
        // borders but has 20 x 10, so both axes shrink by 10 / 32 and 16 becomes 5. Two corners of
        // 5 use up the height of 10, the middle row vanishes and 6 pieces remain.
        std::size_t pieces;
    };
    const Case cases[] = {
        {"a wide panel", kRect, 1, {16, 16}, 9},
        {"larger corners at half the pixels per unit", kRect, 0.5f, {32, 32}, 9},
        // Shrunk alike on both axes: round ends, not oval corners.
        {"too small for the border: a pill", {{0, 0}, {20, 10}}, 1, {5, 5}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->pixelsPerUnitMultiplier = c.multiplier;
        std::vector<dovo::UiVertex> mesh;
        dovo::BuildImageMesh(*image, c.rect, mesh);
        EXPECT_EQ(mesh.size(), c.pieces * 6);
        EXPECT_NEAR(dovo::MeshArea(mesh), c.rect.width() * c.rect.height(), 1e-2f);
        // The first piece is the bottom-left corner: the border, a quarter of the sprite.
        const Bounds corner = BoundsOf({mesh.begin(), mesh.begin() + 6});
        EXPECT_EQ(corner.lo, c.rect.min);
        EXPECT_NEAR(corner.hi.x - corner.lo.x, c.corner.x, 1e-4f);
        EXPECT_NEAR(corner.hi.y - corner.lo.y, c.corner.y, 1e-4f);
        float uLo = 1, uHi = 0;
        for (int i = 0; i < 6; ++i) {
            uLo = std::min(uLo, mesh[static_cast<std::size_t>(i)].uv.x);
            uHi = std::max(uHi, mesh[static_cast<std::size_t>(i)].uv.x);
        }
        // However large the corner is drawn, it shows the same part of the sprite; only the
        // rectangle changes with the multiplier or the shrinking.
        EXPECT_NEAR(uHi - uLo, 16.0f / 64, 1e-6f);
    }
    // A sprite without a border stretches as a Simple image does.
    image->sprite = dovo::BuiltinSprite("circle");
    std::vector<dovo::UiVertex> plain;
    dovo::BuildImageMesh(*image, kRect, plain);
    EXPECT_EQ(plain.size(), 6u);
}

}  // namespace
