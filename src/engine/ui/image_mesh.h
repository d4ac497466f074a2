#pragma once
// Triangles for an image: what the renderer fills, and what tests measure. Positions are in the
// element's own frame (multiply by RectLayout::toScreen()); texture coordinates are in the
// sprite's texture in stored row order (engine/ui/sprite.h), or 0..1 without a sprite.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"

namespace dovo {

struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

/// Appends to `out` the triangles (three vertices each, counter-clockwise) that cover the
/// visible part of `image` drawn over `rect`: the whole rectangle for a Simple image, nine
/// pieces for a Sliced one whose sprite has a border (else as Simple), the filled part for a
/// Filled one (nothing at fill 0). With preserveAspect the sprite keeps its
/// proportions inside the rectangle, placed by the rectangle's pivot.
void BuildImageMesh(const Image& image, const UiRect& rect, std::vector<UiVertex>& out);

/// How much of a rectangle an image shows (Image's fields of the same names).
struct ImageFill {
    ImageType type = ImageType::Simple;
    FillMethod method = FillMethod::Radial360;
    float amount = 1;  // 0..1
    int origin = 0;
    bool clockwise = true;
};

/// As BuildImageMesh (Sliced counts as Simple here), for `fill` over `area` mapped onto the texture
/// rectangle from `uvMin` (top-left, stored row order) to `uvMax` (bottom-right); for pictures that
/// are not Images.
void BuildFillMesh(const ImageFill& fill, const UiRect& area, Vec2 uvMin, Vec2 uvMax,
                   std::vector<UiVertex>& out);

/// The nine pieces of a Sliced image of `sprite` over `rect`, its border `unitsPerUnit` units
/// of `rect` a canvas unit of the sprite (Sprite::pixelsPerUnit); a rectangle too small for
/// the border shrinks it alike on both axes, so corners stay round. A sprite without a border
/// stretches.
void BuildSlicedMesh(const Sprite& sprite, float unitsPerUnit, const UiRect& rect,
                     std::vector<UiVertex>& out);

/// Area covered by triangles, in squared units of their positions.
float MeshArea(const std::vector<UiVertex>& triangles);

}  // namespace dovo
