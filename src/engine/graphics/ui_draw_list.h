#pragma once
// The picture of the user interface for one frame, as plain data in window pixels (origin at
// the top-left corner, y down), in drawing order: later items cover earlier ones. The canvas
// and the ad stand-in fill it; the frontend draws it over the 3D picture.
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/texture_pixels.h"

namespace dovo {

/// An axis-aligned rectangle in window pixels (top-left corner, then size).
struct DrawRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// A texture for a UI item: a builtin or asset name, or pixels the item's owner keeps alive
/// (a downloaded picture). `version` changes when those pixels change.
struct UiTexture {
    std::string name;                       // empty and no pixels: plain colour
    const TexturePixels* pixels = nullptr;  // wins over name; valid for the frame
    std::uint64_t version = 0;
};

enum class UiFillMethod { None, Horizontal, Vertical, Radial360 };
/// Where a fill starts: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four.
enum class UiFillOrigin { Bottom, Right, Top, Left };

struct UiImageDraw {
    /// Corners in window pixels: bottom-left, top-left, top-right, bottom-right of the image
    /// as authored (a turned image has turned corners).
    std::array<Vec2, 4> corners{};
    Color color = Color::White();
    UiTexture texture;
    UiFillMethod fill = UiFillMethod::None;
    float fillAmount = 1;  // 0..1
    UiFillOrigin fillOrigin = UiFillOrigin::Left;
    bool fillClockwise = true;  // Radial360
    std::optional<DrawRect> clip;
};

enum class UiTextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiTextDraw {
    std::array<Vec2, 4> corners{};  // the text's box, as for images
    std::string text;               // UTF-8; '\n' breaks lines
    float fontSize = 14;            // pixels, already scaled from the reference resolution
    Color color{0.2f, 0.2f, 0.2f, 1};
    UiTextAlign align = UiTextAlign::UpperLeft;
    bool bold = false;
    bool wrap = true;  // break lines at the box's width
    std::optional<DrawRect> clip;
};

using UiDrawItem = std::variant<UiImageDraw, UiTextDraw>;

struct UiDrawList {
    std::vector<UiDrawItem> items;
    void Clear() { items.clear(); }
};

/// The corners of an unturned rectangle, in the order the draw items use.
inline std::array<Vec2, 4> UiCorners(const DrawRect& r) {
    return {Vec2{r.x, r.y + r.height}, Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
            Vec2{r.x + r.width, r.y + r.height}};
}

}  // namespace dovo
