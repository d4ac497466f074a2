#pragma once
// Triangles for an image: what the renderer fills, and what tests measure. Positions are in the
// element's own frame (multiply by RectLayout::toScreen()); texture coordinates are in the
// sprite's texture in stored row order (engine/ui/sprite.h), or 0..1 without a sprite.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/rect_layout.h"

namespace dovo {

class Image;

struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

/// Appends to `out` the triangles (three vertices each, counter-clockwise) that cover the
/// visible part of `image` drawn over `rect`: the whole rectangle for a Simple image, the
/// filled part for a Filled one (nothing at fill 0). With preserveAspect the sprite keeps its
/// proportions inside the rectangle, placed by the rectangle's pivot.
void BuildImageMesh(const Image& image, const UiRect& rect, std::vector<UiVertex>& out);

/// Area covered by triangles, in squared units of their positions.
float MeshArea(const std::vector<UiVertex>& triangles);

}  // namespace dovo
