/*
 * Checks how canvases are flattened into one draw list in window pixels with y running down, while
 * elements are laid out in canvas units with y running up. The fixture sets up a canvas at two
 * pixels a unit; each test adds elements, calls Draw and reads the items back in drawing order.
 * Images refer to a run of vertices in the list's shared array, and texts carry their corners and
 * a style already scaled to pixels.
 */
#include "engine/ui/ui_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/graphics/ui_draw_list.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_testing.h"
#include "engine/ui/image.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace dovo {
namespace {

// A 1280x720 design on a 2560x1440 screen: two screen pixels a canvas unit.
class UiDrawTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
        Canvas::SetScreenSize(world, 2560, 1440);
    }
    // An element of `size` units whose bottom-left corner is `at` units from the canvas's.
    GameObject& Element(const char* name, Vec2 at, Vec2 size, Transform* parent = nullptr) {
        GameObject& go = world.CreateObject(name, parent ? parent : &canvas->transform());
        auto* rt = go.AddComponent<RectTransform>();
        // With anchors and pivot all at the bottom-left, the position is the corner itself and
        // sizeDelta is the full size.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return go;
    }
    UiDrawList Draw() {
        UiDrawList list;
        DrawCanvases(world, list);
        return list;
    }
    static float Area(const UiDrawList& list, const UiImageDraw& image) {
        // Copies this image's run out of the vertices that all images share, keeping only the
        // position and uv.
        std::vector<UiVertex> triangles;
        for (std::size_t i = image.first; i < image.first + image.count; ++i)
            triangles.push_back({list.vertices[i].position, list.vertices[i].uv});
        return MeshArea(triangles);
    }

    World world;
    Canvas* canvas = nullptr;
};

TEST_F(UiDrawTest, ImagesBecomeWindowPixelTrianglesWithFillsTintsAndSprites) {
    auto* panel = Element("Panel", {100, 50}, {200, 100}).AddComponent<Image>();
    panel->color = {1, 0, 0, 1};
    GameObject& barObject = Element("Bar", {400, 50}, {200, 100});
    auto* bar = barObject.AddComponent<Image>();
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    bar->sprite = BuiltinSprite("rounded");
    auto* button = barObject.AddComponent<Button>();
    // Three ways to draw nothing: a fully transparent colour, a disabled component and an inactive
    // object. That leaves the panel and the bar as the two items.
    Element("Clear", {0, 0}, {50, 50}).AddComponent<Image>()->color = {1, 1, 1, 0};
    Element("Off", {0, 0}, {50, 50}).AddComponent<Image>()->SetEnabled(false);
    Element("Hidden", {0, 0}, {50, 50}).AddComponent<Image>();
    world.FindByPath("Canvas/Hidden")->SetActive(false);

    // Pointer positions are pixels with y up from the bottom. The bar covers units 400..600 x
    // 50..150, which is pixels 800..1200 x 100..300, so this is its centre.
    PointerDown(world, {1000, 200});  // holds the button: its image takes the pressed tint
    const UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 2u);
    const auto& p = std::get<UiImageDraw>(list.items[0]);
    EXPECT_EQ(p.color, (Color{1, 0, 0, 1}));
    // An image with no sprite carries texture id 0.
    EXPECT_EQ(p.texture.id, 0u);
    // Starts beyond any vertex, so the first one read sets all four bounds.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (std::size_t i = p.first; i < p.first + p.count; ++i) {
        const Vec2 v = list.vertices[i].position;
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // Units 100..300 x 50..150 from the bottom: pixels 200..600, and 1440 - 300 .. 1440 - 100.
    EXPECT_EQ(Vec2(minX, maxX), Vec2(200, 600));
    EXPECT_EQ(Vec2(minY, maxY), Vec2(1140, 1340));

    const auto& b = std::get<UiImageDraw>(list.items[1]);
    // The fill cuts the geometry itself: a quarter of 400 x 200 pixels is 20000.
    EXPECT_NEAR(Area(list, b), 400 * 200 * 0.25f, 1);
    // The bar's own colour was never set, so only the button's tint shows.
    EXPECT_EQ(b.color, button->pressedColor);
    EXPECT_EQ(b.texture.id, bar->sprite->texture()->id());
    EXPECT_EQ(b.texture.width, bar->sprite->texture()->width());
    ASSERT_NE(b.texture.rgba, nullptr);
}

TEST_F(UiDrawTest, TextsCarryTheirStyleInPixels) {
    GameObject& label = Element("Label", {10, 20}, {300, 40});
    auto* text = label.AddComponent<Text>();
    text->text = "Coins 4200";
    text->fontSize = 24;
    text->fontStyle = FontStyle::BoldAndItalic;
    text->alignment = TextAnchor::MiddleRight;
    text->lineSpacing = 1.5f;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 12;
    text->resizeTextMaxSize = 30;
    label.transform().SetLocalScale({1.5f, 1.5f, 1});  // the element's own scale counts too
    // An empty string makes no item, hence the single one below.
    Element("Empty", {0, 0}, {10, 10}).AddComponent<Text>();

    const UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 1u);
    const auto& t = std::get<UiTextDraw>(list.items[0]);
    EXPECT_EQ(t.text, "Coins 4200");
    // Two pixels a unit times the element's own 1.5 makes 3, so 24 becomes 72. The best-fit limits
    // scale alike, or fitting would pick from the wrong range of sizes.
    EXPECT_FLOAT_EQ(t.style.fontSize, 24 * 3);
    EXPECT_FLOAT_EQ(t.style.minSize, 12 * 3);
    EXPECT_FLOAT_EQ(t.style.maxSize, 30 * 3);
    EXPECT_TRUE(t.style.bold);
    EXPECT_TRUE(t.style.italic);
    EXPECT_FALSE(t.style.wrap);
    // Only the horizontal overflow was changed, which turns wrapping off; the vertical one keeps
    // its default and still cuts the text.
    EXPECT_TRUE(t.style.truncate);
    EXPECT_TRUE(t.style.bestFit);
    // A ratio and not a length, so it is not scaled.
    EXPECT_FLOAT_EQ(t.style.lineSpacing, 1.5f);
    EXPECT_EQ(t.style.align, TextAnchor::MiddleRight);
    // Scaled about its bottom-left pivot: top-left at x 20, 2 x (20 + 40 x 1.5) = 160 up.
    EXPECT_EQ(t.corners[1], Vec2(20, 1440 - 160));
    // Corner 3 is the bottom-right: 300 units x 3 is 900 pixels across, and the bottom edge stays
    // 20 units, or 40 pixels, up.
    EXPECT_EQ(t.corners[3], Vec2(20 + 900, 1440 - 40));
}

TEST_F(UiDrawTest, CanvasesDrawInSortingOrderAndHierarchyOrderWithin) {
    auto* top = world.CreateObject("Top").AddComponent<Canvas>();
    // Its image is added before the others, yet the higher order must put it last, in front of
    // them.
    top->sortingOrder = 5;
    GameObject& topImage = world.CreateObject("Front", &top->transform());
    topImage.AddComponent<Image>()->color = {0, 0, 1, 1};
    GameObject& parent = Element("Parent", {0, 0}, {100, 100});
    parent.AddComponent<Image>()->color = {1, 0, 0, 1};
    Element("Child", {0, 0}, {50, 50}, &parent.transform()).AddComponent<Image>()->color = {0, 1, 0,
                                                                                            1};

    const UiDrawList list = Draw();
    ASSERT_EQ(list.items.size(), 3u);
    std::vector<Color> colours;
    // std::get throws if an item is not an image, so a stray text would fail the test too.
    for (const auto& item : list.items) colours.push_back(std::get<UiImageDraw>(item).color);
    // A parent comes before its child, so the child is painted over it.
    EXPECT_EQ(colours, (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}));
}

}  // namespace
}  // namespace dovo
