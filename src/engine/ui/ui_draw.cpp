/*
 * Turns canvas elements into the triangle and text items of a draw list. DrawCanvases has VisitUi
 * walk the world and hands each element to one CanvasPainter, which takes images through a mesh
 * and a matrix, and texts through their corners and a style scaled to pixels. The sprite functions
 * work without a canvas: they build a mesh on a mirrored rectangle and flip it back. Both routes
 * end in AddTriangles with the texture that SpriteTexture describes.
 */
#include "engine/ui/ui_draw.h"

#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_testing.h"
#include "engine/ui/image.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/text.h"

namespace dovo {
namespace {

// Sizes are multiplied into pixels, the best-fit limits included, so the fitting range matches the
// scaled label: size 32 at 1.5 pixels per unit becomes 48. Line spacing stays as it is because it
// is a factor of the line height.
TextStyle StyleOf(const Text& text, float pixelsPerUnit) {
    TextStyle s;
    s.fontSize = static_cast<float>(text.fontSize) * pixelsPerUnit;
    s.align = static_cast<TextAnchor>(text.alignment);
    s.bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    s.italic = text.fontStyle == FontStyle::Italic || text.fontStyle == FontStyle::BoldAndItalic;
    s.wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    s.truncate = text.verticalOverflow == VerticalWrapMode::Truncate;
    s.lineSpacing = text.lineSpacing;
    s.bestFit = text.resizeTextForBestFit;
    s.minSize = static_cast<float>(text.resizeTextMinSize) * pixelsPerUnit;
    s.maxSize = static_cast<float>(text.resizeTextMaxSize) * pixelsPerUnit;
    return s;
}

class CanvasPainter {
public:
    CanvasPainter(float screenHeight, UiDrawList& list)
        : screenHeight_(screenHeight), list_(list) {}

    void Paint(const UiElement& e) {
        for (const auto& c : e.object.components()) {
            // A component can still be listed after it has died, so dead ones are passed over
            // before the casts.
            if (!c->IsAlive()) continue;
            if (const auto* image = dynamic_cast<const Image*>(c.get()))
                PaintImage(*image, e.layout);
            else if (const auto* text = dynamic_cast<const Text*>(c.get()))
                PaintText(*text, e.layout);
        }
    }

private:
    // Screen y grows upward and window y downward, so y is taken from the height: on a screen 720
    // pixels high, y 700 becomes 20.
    Vec2 ToWindow(const glm::mat3& toScreen, Vec2 p) const {
        const Vec2 s = Vec2(toScreen * glm::vec3(p, 1.0f));
        return {s.x, screenHeight_ - s.y};
    }

    void PaintImage(const Image& image, const RectLayout& layout) {
        if (!image.enabled()) return;
        const Color color = image.DrawColor();
        if (color.a <= 0) return;
        mesh_.clear();
        BuildImageMesh(image, layout.rect, mesh_);
        if (mesh_.empty()) return;
        const glm::mat3 toScreen = layout.toScreen();
        // AddTriangles gets the whole vector, so leftovers here would draw the previous image
        // again in this one's colour and texture.
        triangles_.clear();
        for (const UiVertex& v : mesh_)
            triangles_.push_back({ToWindow(toScreen, v.position), v.uv});
        list_.AddTriangles(triangles_, color, SpriteTexture(image.sprite));
    }

    void PaintText(const Text& text, const RectLayout& layout) {
        if (!text.enabled() || text.text.empty() || text.color.a <= 0) return;
        const glm::mat3 toScreen = layout.toScreen();
        // Font sizes are in the element's units: the canvas scale and the element's own scale.
        const float pixelsPerUnit = glm::length(Vec2(toScreen[1]));
        // Written as a negation so that NaN is refused along with zero: an element scaled flat has
        // no size to set text at.
        if (!(pixelsPerUnit > 0)) return;
        UiTextDraw draw;
        const auto corners = layout.CanvasCorners();
        for (int i = 0; i < 4; ++i) {
            const Vec2 screen = corners[static_cast<std::size_t>(i)] * layout.scale;
            draw.corners[static_cast<std::size_t>(i)] = {screen.x, screenHeight_ - screen.y};
        }
        draw.text = text.text;
        draw.color = text.color;
        draw.style = StyleOf(text, pixelsPerUnit);
        list_.AddText(std::move(draw));
    }

    float screenHeight_;
    UiDrawList& list_;
    std::vector<UiVertex> mesh_;  // storage reused across elements
    std::vector<UiDrawVertex> triangles_;
};

}  // namespace

UiTexture SpriteTexture(const SpriteRef& sprite) {
    UiTexture t;
    if (!sprite || !sprite->texture()) return t;
    const Texture& texture = *sprite->texture();
    t.id = texture.id();
    t.version = texture.version();
    t.width = texture.width();
    t.height = texture.height();
    t.rgba = texture.pixels().data();
    return t;
}

namespace {

// Meshes are built with y up; window pixels run down. Build on the mirrored rectangle and
// mirror the result back.
UiRect MirroredRect(const DrawRect& r) { return {{r.x, -(r.y + r.height)}, {r.x + r.width, -r.y}}; }

// Negating y undoes MirroredRect: a rectangle at y 10 with height 30 is built from -40 to -10 and
// comes back as 10 to 40.
void AddMirrored(UiDrawList& list, const std::vector<UiVertex>& mesh, const Color& color,
                 const UiTexture& texture) {
    std::vector<UiDrawVertex> triangles;
    triangles.reserve(mesh.size());
    for (const UiVertex& v : mesh) triangles.push_back({{v.position.x, -v.position.y}, v.uv});
    list.AddTriangles(triangles, color, texture);
}

}  // namespace

void DrawSlicedSprite(UiDrawList& list, const DrawRect& rect, const SpriteRef& sprite,
                      const Color& color, float pixelsPerUnit) {
    std::vector<UiVertex> mesh;
    // Without a sprite there are no borders to slice, so a default fill covers the rectangle with
    // the full 0 to 1 texture range.
    if (sprite)
        BuildSlicedMesh(*sprite, pixelsPerUnit, MirroredRect(rect), mesh);
    else
        BuildFillMesh({}, MirroredRect(rect), {0, 0}, {1, 1}, mesh);
    AddMirrored(list, mesh, color, SpriteTexture(sprite));
}

void DrawFilledSprite(UiDrawList& list, const DrawRect& rect, const SpriteRef& sprite,
                      const ImageFill& fill, const Color& color) {
    std::vector<UiVertex> mesh;
    const Vec2 uvMin = sprite ? sprite->uvMin() : Vec2{0, 0};
    const Vec2 uvMax = sprite ? sprite->uvMax() : Vec2{1, 1};
    BuildFillMesh(fill, MirroredRect(rect), uvMin, uvMax, mesh);
    AddMirrored(list, mesh, color, SpriteTexture(sprite));
}

void DrawCanvases(const World& world, UiDrawList& list,
                  const std::function<void(const UiElement&)>& after) {
    // The height is read once, so every element of this pass is flipped against the same screen
    // size.
    CanvasPainter painter(Canvas::ScreenSize(world).y, list);
    VisitUi(world, [&](const UiElement& e) {
        painter.Paint(e);
        if (after) after(e);
    });
}

}  // namespace dovo
