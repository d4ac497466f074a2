#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/graphics/quality_profile.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/window_options.h"
#include "engine/render/renderer.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_draw.h"
#include "window_support.h"

// GL drivers and D-Bus keep allocations past exit that the leak checker would report; the
// headless tests check the engine's own memory.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace dovo {
namespace {

using test::Picture;

class RenderTest : public testing::Test {
protected:
    void SetUp() override {
        Log::Get().SetEcho(false);
        test::UseDummyAudio();
        WindowOptions options;
        options.vsync = false;
        std::string error;
        window = SdlWindow::Open(options, error);
        ASSERT_NE(window, nullptr) << error;
        renderer = Renderer::Create(std::string(DOVO_SOURCE_DIR) + "/assets", error);
        ASSERT_NE(renderer, nullptr) << error;
        window->DrawableSize(width, height);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }
    Picture Draw(int quality, const UiDrawList* ui = nullptr) {
        renderer->Render(world, ui, width, height, test::ShippedQuality(quality));
        Picture p{width, height, renderer->ReadPixels(width, height)};
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        test::KeepPicture(p, std::string(info->name()) + "_" + std::to_string(++drawn) + "_q" +
                                 std::to_string(quality));
        window->Swap();
        return p;
    }

    World world;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    int width = 0, height = 0;
    int drawn = 0;
};

TEST_F(RenderTest, WindowIsTheDefaultSizeWithAnEs3Context) {
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
}

// Looking along +z, +x must be on the right and +y at the top, at every quality level.
TEST_F(RenderTest, BoxesAppearWhereTheLeftHandedViewPutsThem) {
    test::BuildBoxScene(world);
    for (int quality = 0; quality < static_cast<int>(test::ShippedQualityLevels().size());
         ++quality) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        const Picture p = Draw(quality);
        EXPECT_GT(p.BrightnessVariance(), 100);
        const auto red = p.Dominant(0), green = p.Dominant(1), blue = p.Dominant(2);
        ASSERT_GT(red.count, 2000);
        ASSERT_GT(green.count, 2000);
        ASSERT_GT(blue.count, 1000);
        // A 1 m box 8 m away, 2.5 m right: its centre ~ 0.3 of the half-width right of centre.
        const double expectedX =
            width / 2.0 + 2.5 / 8.0 / std::tan(glm::radians(30.0)) * (height / 2.0);
        EXPECT_NEAR(red.x, expectedX, 25);
        EXPECT_NEAR(red.y, height / 2.0, 25);
        EXPECT_NEAR(green.x, width - expectedX, 25);
        EXPECT_LT(blue.y, height / 2.0 - 100);
        EXPECT_NEAR(blue.x, width / 2.0, 25);

        const QualityProfile profile = test::ShippedQuality(quality);
        EXPECT_EQ(renderer->stats().sceneWidth,
                  static_cast<int>(std::lround(width * profile.renderScale)));
        EXPECT_EQ(renderer->stats().meshesDrawn, 4);
    }
}

TEST_F(RenderTest, ShadowsOnlyOnTheHighestLevel) {
    test::BuildBoxScene(world);
    // A wide slab floating 1.5 m over the ground; find where the sun casts its centre.
    const Vec3 slabCentre{0, 0.5f, 12};
    test::AddMesh(world, "Slab", PrimitiveMesh::Box, slabCentre, {1, 1, 1, 1}, {6, 0.2f, 3});
    const Vec3 sun = Light::Main(world)->direction();
    const Vec3 onGround = slabCentre + sun * ((-1 - slabCentre.y) / sun.y);
    const Vec3 spot = Camera::Active(world)->WorldToScreenPoint(
        onGround, {static_cast<float>(width), static_cast<float>(height)});
    auto brightness = [&](const Picture& p) {
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(spot.y) - 2; y <= static_cast<int>(spot.y) + 2; ++y)
            for (int x = static_cast<int>(spot.x) - 40; x <= static_cast<int>(spot.x) + 40; ++x) {
                const auto* px = p.At(x, y);
                sum += px[0] + px[1] + px[2];
                ++n;
            }
        return sum / n;
    };
    const Picture plain = Draw(2);
    EXPECT_EQ(renderer->stats().shadowCasters, 0);
    const Picture shadowed = Draw(3);
    EXPECT_EQ(renderer->stats().shadowCasters, 5);  // ground, two boxes, the sphere, the slab
    EXPECT_LT(brightness(shadowed), brightness(plain) * 0.7);
    // Lit ground away from every shadow is as bright as without shadows: no acne.
    const auto* litPlain = plain.At(width / 2, height - 20);
    const auto* litShadowed = shadowed.At(width / 2, height - 20);
    EXPECT_NEAR(litShadowed[0], litPlain[0], 3);
}

TEST_F(RenderTest, MaterialsTextureTilingOffsetFogAndHiddenObjects) {
    GameObject& cam = world.CreateObject("Camera");
    cam.AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    RenderSettings* settings = world.CreateObject("Settings").AddComponent<RenderSettings>();
    settings->ambientLight = {1, 1, 1, 1};  // no light: colours come out as they are
    // A checker wall filling the view.
    auto& wall =
        test::AddMesh(world, "Wall", PrimitiveMesh::Box, {0, 0, 5}, {1, 1, 1, 1}, {20, 20, 0.1f});
    wall.material().texture = "checker";
    const Picture a = Draw(3);
    wall.material().SetTextureOffset("_MainTex", {1.0f / 16, 0});  // half a checker square
    const Picture b = Draw(3);
    int changed = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        changed += std::abs(a.rgba[i] - b.rgba[i]) > 60;
    EXPECT_GT(changed, width * height / 3) << "the offset moves the pattern";

    settings->fog = true;
    settings->fogColor = {1, 0, 0, 1};
    settings->fogDensity = 0.5f;  // thick: the wall 5 m away is mostly fog
    const Picture fogged = Draw(3);
    const auto* centre = fogged.At(width / 2, height / 2);
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[1], 80);

    settings->fog = false;
    wall.transform().SetLocalScale({0, 0, 0});  // scaled to nothing: hidden
    const Picture hidden = Draw(3);
    EXPECT_LT(hidden.BrightnessVariance(), 1);
    EXPECT_EQ(hidden.At(width / 2, height / 2)[0], 0);
}

TEST_F(RenderTest, SeeThroughMaterialsBlendOverWhatIsBehind) {
    GameObject& cam = world.CreateObject("Camera");
    cam.AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    world.CreateObject("Settings").AddComponent<RenderSettings>()->ambientLight = {1, 1, 1, 1};
    test::AddMesh(world, "Back", PrimitiveMesh::Box, {0, 0, 10}, {0, 1.25f, 0, 1}, {20, 20, 0.1f});
    test::AddMesh(world, "Glass", PrimitiveMesh::Box, {0, 0, 5}, {1.25f, 0, 0, 0.5f}, {1, 1, 0.1f});
    const Picture p = Draw(2);
    const auto* centre = p.At(width / 2, height / 2);
    EXPECT_NEAR(centre[0], 128, 12);  // half red over green
    EXPECT_NEAR(centre[1], 128, 12);
    const auto* beside = p.At(width / 2 + 200, height / 2);
    EXPECT_EQ(beside[0], 0);
    EXPECT_GT(beside[1], 240);
}

// An opaque surface whose texture has clear texels shows what is behind through them, even when
// it is drawn first; the meshes nearer the camera hide the farther ones in any hierarchy order.
TEST_F(RenderTest, OpaqueCutOutsShowWhatIsBehindAndNearHidesFar) {
    GameObject& cam = world.CreateObject("Camera");
    cam.AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    world.CreateObject("Settings").AddComponent<RenderSettings>()->ambientLight = {1, 1, 1, 1};
    auto& disc =
        test::AddMesh(world, "Disc", PrimitiveMesh::Box, {0, 0, 5}, {1.25f, 0, 0, 1}, {4, 4, 0.1f});
    disc.material().texture = "circle";  // a white disc, clear around it
    test::AddMesh(world, "Back", PrimitiveMesh::Box, {0, 0, 10}, {0, 1.25f, 0, 1}, {40, 40, 0.1f});
    test::AddMesh(world, "Near", PrimitiveMesh::Box, {3, 0, 4}, {0, 0, 1.25f, 1}, {1, 1, 0.1f});
    for (int quality : {0, 2}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        const Picture p = Draw(quality);
        const auto* centre = p.At(width / 2, height / 2);
        EXPECT_GT(centre[0], 240);  // the disc
        EXPECT_LT(centre[1], 20);
        // A corner of the disc's square: the back wall through its clear texels.
        const double square = 2.0 / 5 / std::tan(glm::radians(30.0)) * (height / 2.0);
        const auto* corner = p.At(width / 2 + static_cast<int>(square * 0.9),
                                  height / 2 - static_cast<int>(square * 0.9));
        EXPECT_LT(corner[0], 20);
        EXPECT_GT(corner[1], 240);
        // The near box over the back wall.
        const int nearX =
            width / 2 + static_cast<int>(3.0 / 4 / std::tan(glm::radians(30.0)) * (height / 2.0));
        EXPECT_GT(p.At(nearX, height / 2)[2], 240);
        EXPECT_LT(p.At(nearX, height / 2)[1], 20);
    }
}

TEST_F(RenderTest, ParticlesAreCameraFacingQuadsInFrontOfTheScene) {
    test::BuildBoxScene(world);
    SceneView view;
    GatherScene(world, static_cast<float>(width) / height, view);
    ParticleDraw near;
    near.position = {0, 0, 6};  // in front of everything, at the centre of the view
    near.size = 1.5f;
    near.color = {1, 1, 0, 1};
    view.particles.push_back(near);
    ParticleDraw hidden = near;  // behind the red box: the box hides it
    hidden.position = {2.5f, 0, 9};
    hidden.color = {1, 0, 1, 1};
    view.particles.push_back(hidden);
    renderer->RenderView(view, nullptr, width, height, test::ShippedQuality(2));
    const Picture p{width, height, renderer->ReadPixels(width, height)};
    window->Swap();
    test::KeepPicture(p, "Particles");
    EXPECT_EQ(renderer->stats().particles, 2);
    const auto* centre = p.At(width / 2, height / 2);
    EXPECT_GT(centre[0], 200);  // yellow, opaque at its middle
    EXPECT_GT(centre[1], 200);
    EXPECT_LT(centre[2], 80);
    int magenta = 0;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        magenta += p.rgba[i] > 150 && p.rgba[i + 2] > 150 && p.rgba[i + 1] < 100;
    EXPECT_EQ(magenta, 0);
}

TEST_F(RenderTest, NoCameraClearsToBlack) {
    test::AddMesh(world, "Box", PrimitiveMesh::Box, {0, 0, 5}, {1, 0, 0, 1});
    const Picture p = Draw(2);
    EXPECT_EQ(p.BrightnessVariance(), 0);
    EXPECT_EQ(p.At(10, 10)[0], 0);
}

// A canvas at one pixel a unit (the window is its 1280x720 design), drawn through the path
// the window takes: DrawCanvases, then the renderer.
class CanvasRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
        Canvas::SetScreenSize(world, static_cast<float>(width), static_cast<float>(height));
    }
    // An image whose box is `r` in window pixels (origin top-left).
    Image& Add(const char* name, DrawRect r, Color color, const char* sprite = "white") {
        GameObject& go = world.CreateObject(name, &canvas->transform());
        auto* rt = go.AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, static_cast<float>(height) - r.y - r.height};
        rt->sizeDelta = {r.width, r.height};
        auto* image = go.AddComponent<Image>();
        image->color = color;
        image->sprite = BuiltinSprite(sprite);
        return *image;
    }
    Picture DrawCanvas() {
        UiDrawList list;
        DrawCanvases(world, list);
        return Draw(2, &list);  // no world camera: black behind the UI
    }
    Canvas* canvas = nullptr;
};

TEST_F(CanvasRenderTest, ImagesFillsSlicesSpritesAndTextDrawWhereTheCanvasPutsThem) {
    Add("Panel", {100, 100, 200, 100}, {1, 0, 0, 1});
    Image& bar = Add("Bar", {400, 100, 200, 100}, {0, 1, 0, 1});  // left half filled
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.5f);
    Image& radial = Add("Radial", {700, 100, 200, 200}, {0, 0, 1, 1});
    radial.type = ImageType::Filled;  // a quarter, clockwise from the top: the top-right
    radial.fillOrigin = 2;
    radial.SetFillAmount(0.25f);
    Image& slab = Add("Slab", {100, 400, 400, 100}, {1, 1, 0, 1}, "rounded");
    slab.type = ImageType::Sliced;
    Add("Dot", {1000, 100, 100, 100}, {1, 0, 1, 1}, "circle");
    GameObject& label = world.CreateObject("Label", &canvas->transform());
    auto* rt = label.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {600, static_cast<float>(height) - 520};
    rt->sizeDelta = {400, 120};
    auto* text = label.AddComponent<Text>();
    text->text = "Level Complete";
    text->fontSize = 48;
    text->color = {1, 1, 1, 1};
    text->alignment = TextAnchor::MiddleCenter;

    const Picture p = DrawCanvas();
    auto rgb = [&](int x, int y) {
        const auto* px = p.At(x, y);
        return std::array<int, 3>{px[0], px[1], px[2]};
    };
    using Rgb = std::array<int, 3>;
    EXPECT_EQ(rgb(150, 150), (Rgb{255, 0, 0}));
    EXPECT_EQ(rgb(95, 150), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb(450, 150), (Rgb{0, 255, 0}));
    EXPECT_EQ(rgb(550, 150), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb(850, 150), (Rgb{0, 0, 255}));  // top-right quadrant
    EXPECT_EQ(rgb(750, 150), (Rgb{0, 0, 0}));    // top-left: not yet
    EXPECT_EQ(rgb(850, 250), (Rgb{0, 0, 0}));    // bottom-right: not yet
    // The sliced slab keeps round corners 16 pixels wide and straight edges between them.
    EXPECT_EQ(rgb(102, 402), (Rgb{0, 0, 0}));
    EXPECT_EQ(rgb(300, 401), (Rgb{255, 255, 0}));
    EXPECT_EQ(rgb(101, 450), (Rgb{255, 255, 0}));
    EXPECT_EQ(rgb(1050, 150), (Rgb{255, 0, 255}));  // the circle sprite: round
    EXPECT_EQ(rgb(1004, 104), (Rgb{0, 0, 0}));

    int lit = 0, outside = 0;
    for (int y = 400; y < 520; ++y)
        for (int x = 600; x < 1000; ++x) lit += p.At(x, y)[0] > 128;
    for (int y = 400; y < 520; ++y)
        for (int x = 1000; x < 1100; ++x) outside += p.At(x, y)[0] > 128;
    EXPECT_GT(lit, 2000);  // the letters are there
    EXPECT_LT(lit, 400 * 120 / 2);
    EXPECT_EQ(outside, 0);
}

// Text sits on whole pixels: the stems of an upright "l" are hard-edged columns, the same at
// any whole-pixel position.
TEST_F(CanvasRenderTest, TextIsCrispOnWholePixels) {
    GameObject& label = world.CreateObject("Label", &canvas->transform());
    auto* rt = label.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {100.3f, 300.6f};  // off the pixel grid: the text snaps to it
    rt->sizeDelta = {400, 100};
    auto* text = label.AddComponent<Text>();
    text->text = "lll";
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    const Picture p = DrawCanvas();
    // A row through the stems, 25 pixels below the box's top: black or white, few greys.
    const int y = height - 400 + 25;
    int full = 0, grey = 0;
    for (int x = 100; x < 200; ++x) {
        const int v = p.At(x, y)[0];
        full += v > 230;
        grey += v > 25 && v <= 230;
    }
    EXPECT_GT(full, 6);
    EXPECT_LE(grey, 10);
}

}  // namespace
}  // namespace dovo
