/*
 * Works out how many screen pixels one canvas unit covers, and from that the canvas's size in
 * units. The pixel size is shared by the world's canvases through its UiSystem, and nothing is
 * cached here, so a resize shows in the next call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "engine/ui/ui_system.h"

namespace dovo {

float Canvas::ScreenScale() const {
    const Vec2 screen = ScreenSize(world());
    float scale = 1;
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        scale = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0) {
        // Blend in log space so that matching half-way is symmetric between the axes.
        const float match =
            std::clamp(std::isnan(matchWidthOrHeight) ? 0.0f : matchWidthOrHeight, 0.0f, 1.0f);
        const float logWidth = std::log2(screen.x / referenceResolution.x);
        const float logHeight = std::log2(screen.y / referenceResolution.y);
        // Example: a 2560x360 screen against 1280x720 gives logs 1 and -1; match 0.5 blends them
        // to 0, so the scale is 1. Averaging the ratios 2 and 0.5 would give 1.25.
        scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // A zero screen side makes the logarithm infinite, so the result can be 0 or NaN; 1 keeps
    // size() from dividing by it.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

Vec2 Canvas::size() const { return ScreenSize(world()) / ScreenScale(); }

void Canvas::SetScreenSize(World& world, float width, float height) {
    UiSystem::Of(world).SetScreenSize({width, height});
}

Vec2 Canvas::ScreenSize(const World& world) {
    const UiSystem* ui = UiSystem::Find(world);
    return ui ? ui->screenSize() : UiSystem::kDefaultScreenSize;
}

DOVO_REFLECT(Canvas, type) {
    RegisterEnum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                   {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    type.Base<Behaviour>()
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace dovo
