#pragma once
// The picture of the user interface for one frame, as plain data in window pixels (origin at
// the top-left corner, y down), in drawing order: later items cover earlier ones. The canvases
// (ui/ui_draw.h), the vehicle's on-screen controls and the ad stand-in's test ads fill it
// (platform/window_session.h); the frontend draws it over the 3D picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/text_anchor.h"

namespace dovo {

/// An axis-aligned rectangle in window pixels (top-left corner, then size).
struct DrawRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

/// The texture of a UI item: pixels that their owner keeps alive for the frame (a sprite's
/// texture); id 0 is plain white.
struct UiTexture {
    std::uint64_t id = 0;  // the pixels' lasting name: uploaded once per id and version
    std::uint64_t version = 0;
    int width = 0, height = 0;
    const std::uint8_t* rgba = nullptr;  // width * height * 4 bytes, top row first
};

/// One corner of a UI triangle.
struct UiDrawVertex {
    Vec2 position{0, 0};  // window pixels
    Vec2 uv{0, 0};        // texture coordinates, v = 0 at the texture's top row
};

/// Triangles of one colour and texture: vertices [first, first + count) of the list.
struct UiImageDraw {
    std::size_t first = 0;
    std::size_t count = 0;
    Color color = Color::White();
    UiTexture texture;
};

/// How a text is set in its box (graphics/text_layout.h does the setting).
struct TextStyle {
    float fontSize = 14;  // em size in pixels
    TextAnchor align = TextAnchor::UpperLeft;
    bool bold = false;
    bool italic = false;    // drawn slanted
    bool wrap = true;       // break lines at spaces before the box's width
    bool truncate = false;  // leave out lines that reach below the box (never the first)
    float lineSpacing = 1;  // times the font's line height
    bool bestFit = false;   // the largest whole pixel size in [minSize, maxSize] that fits
    float minSize = 10, maxSize = 40;  // pixels
};

struct UiTextDraw {
    /// The text's box in window pixels: bottom-left, top-left, top-right, bottom-right (a turned
    /// box has turned corners).
    std::array<Vec2, 4> corners{};
    std::string text;  // UTF-8; '\n' breaks lines
    Color color{0.2f, 0.2f, 0.2f, 1};
    TextStyle style;
};

using UiDrawItem = std::variant<UiImageDraw, UiTextDraw>;

struct UiDrawList {
    std::vector<UiDrawVertex> vertices;  // of every image, in item order
    std::vector<UiDrawItem> items;

    void Clear() {
        vertices.clear();
        items.clear();
    }
    /// Appends `triangles` (three vertices each) as one image item; nothing for none.
    void AddTriangles(std::span<const UiDrawVertex> triangles, const Color& color,
                      const UiTexture& texture = {});
    /// A textured quad over `corners` (bottom-left, top-left, top-right, bottom-right) showing
    /// the whole texture.
    void AddQuad(const std::array<Vec2, 4>& corners, const Color& color,
                 const UiTexture& texture = {});
    void AddRect(const DrawRect& rect, const Color& color, const UiTexture& texture = {});
    void AddText(UiTextDraw text) { items.emplace_back(std::move(text)); }
};

/// The corners of an unturned rectangle, in the order the draw items use.
inline std::array<Vec2, 4> UiCorners(const DrawRect& r) {
    return {Vec2{r.x, r.y + r.height}, Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
            Vec2{r.x + r.width, r.y + r.height}};
}

}  // namespace dovo
