/*
 * Appends triangles to one shared vertex array and records each batch as an item holding its
 * range, colour and texture. Rectangles become quads and quads become two triangles, so they all
 * end in AddTriangles.
 */
#include "engine/graphics/ui_draw_list.h"

namespace dovo {

void UiDrawList::AddTriangles(std::span<const UiDrawVertex> triangles, const Color& color,
                              const UiTexture& texture) {
    if (triangles.size() < 3) return;
    UiImageDraw image;
    image.first = vertices.size();
    // Rounds down to whole triangles: 8 vertices give 8 / 3 * 3 = 6, and the last two are dropped.
    image.count = triangles.size() / 3 * 3;
    image.color = color;
    image.texture = texture;
    vertices.insert(vertices.end(), triangles.begin(),
                    triangles.begin() + static_cast<std::ptrdiff_t>(image.count));
    items.emplace_back(std::move(image));
}

void UiDrawList::AddQuad(const std::array<Vec2, 4>& c, const Color& color,
                         const UiTexture& texture) {
    // Texture v runs from the top row: the top corners take v = 0.
    const UiDrawVertex bl{c[0], {0, 1}}, tl{c[1], {0, 0}}, tr{c[2], {1, 0}}, br{c[3], {1, 1}};
    const UiDrawVertex triangles[6] = {bl, tl, tr, bl, tr, br};
    AddTriangles(triangles, color, texture);
}

void UiDrawList::AddRect(const DrawRect& rect, const Color& color, const UiTexture& texture) {
    AddQuad(UiCorners(rect), color, texture);
}

}  // namespace dovo
