/*
 * Computes banner sizes in density-independent units and places them on the screen in pixels.
 * AnchoredAdaptive derives a height from the width and the screen, and LayoutBanner converts a
 * size with the screen's density, then uses AnchorOf and Place to find the corner on each axis.
 * Conversions in both directions go through SafeDensity, so an unusable density acts as 1
 * throughout.
 */
#include "engine/adsdk/ad_size.h"

#include <algorithm>
#include <cmath>

namespace dovo::adsdk {
namespace {

// Bad metrics (a zero density, a window of no size) still give a usable layout.
float SafeDensity(float density) { return density > 0 && std::isfinite(density) ? density : 1; }

int Px(int dp, float density) { return static_cast<int>(std::lround(dp * SafeDensity(density))); }

// Where a banner sits along each axis of the screen.
enum class Along { Start, Centre, End };
struct Anchor {
    Along x;
    Along y;
};

Anchor AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {Along::Centre, Along::Start};
        case AdPosition::TopLeft:
            return {Along::Start, Along::Start};
        case AdPosition::TopRight:
            return {Along::End, Along::Start};
        case AdPosition::Bottom:
            return {Along::Centre, Along::End};
        case AdPosition::BottomLeft:
            return {Along::Start, Along::End};
        case AdPosition::BottomRight:
            return {Along::End, Along::End};
        case AdPosition::Center:
            break;
    }
    return {Along::Centre, Along::Centre};
}

// `room` is the screen's extent minus the banner's (negative when the banner is larger).
int Place(Along along, int room) {
    // With a 1080-pixel screen and an 840-pixel banner, room is 240 and the centre offset 120. A
    // banner 100 pixels too large gives -50 centred and -100 at the end, so it overhangs the
    // screen instead of being shrunk.
    return along == Along::Start ? 0 : along == Along::Centre ? room / 2 : room;
}

}  // namespace

int ScreenMetrics::WidthDp() const {
    // The division is cut, not rounded: 1080 pixels at density 2.625 is 411.4, so 411. The floor
    // of 1 keeps an empty window from yielding a zero width.
    return std::max(1, static_cast<int>(widthPx / SafeDensity(density)));
}

int ScreenMetrics::HeightDp() const {
    return std::max(1, static_cast<int>(heightPx / SafeDensity(density)));
}

std::string_view ToString(Orientation orientation) {
    return orientation == Orientation::Portrait ? "portrait" : "landscape";
}

AdSize AdSize::AnchoredAdaptive(int widthDp, const ScreenMetrics& screen) {
    // Our own rule of thumb: keep the standard banner's aspect, but never taller than a strip
    // the game can live with.
    const int resolvedWidth = widthDp == kFullWidth ? screen.WidthDp() : widthDp;
    // Fifteen percent of the screen's height, held between 50 and 90: a height of 300 gives 45,
    // raised to 50; 410 gives 61; 800 gives 120, cut to 90. The lower limit also keeps the ceiling
    // from falling below 50, which std::clamp below requires.
    const int ceiling = std::max(50, std::min(90, static_cast<int>(screen.HeightDp() * 0.15)));
    // A width of 411 gives 64.2, so 64; a width of 728 gives 114 and is cut to the ceiling.
    const int height =
        std::clamp(static_cast<int>(std::lround(resolvedWidth * 50.0 / 320.0)), 50, ceiling);
    // Stores widthDp as passed, not the resolved width, so a full-width request is still
    // recognisable when it is laid out.
    return {Type::AnchoredAdaptive, widthDp, height,
            screen.IsLandscape() ? Orientation::Landscape : Orientation::Portrait};
}

bool AdSize::IsServable() const {
    // An adaptive size may carry the full-width marker in place of a positive width; the height
    // must be positive for every type.
    const bool widthOk = width > 0 || (type == Type::AnchoredAdaptive && width == kFullWidth);
    return widthOk && height > 0;
}

std::string ToString(const AdSize& size) {
    switch (size.type) {
        case AdSize::Type::Standard:
            return "banner";
        case AdSize::Type::MediumRectangle:
            return "mediumrectangle";
        case AdSize::Type::Custom:
            // Custom sizes read like 300x100, adaptive ones like adaptive-portrait-full or
            // adaptive-landscape-411; the adaptive form leaves out the height.
            return std::to_string(size.width) + "x" + std::to_string(size.height);
        case AdSize::Type::AnchoredAdaptive:
            return "adaptive-" + std::string(ToString(size.orientation)) + "-" +
                   (size.width == AdSize::kFullWidth ? "full" : std::to_string(size.width));
    }
    return "banner";
}

std::string_view ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::TopLeft:
            return "topleft";
        case AdPosition::TopRight:
            return "topright";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::BottomLeft:
            return "bottomleft";
        case AdPosition::BottomRight:
            return "bottomright";
        case AdPosition::Center:
            return "center";
    }
    return "top";
}

PixelRect LayoutBanner(const AdSize& size, AdPosition position, const ScreenMetrics& screen) {
    PixelRect rect;
    // Full width takes the screen's pixels directly, because going through whole units loses some:
    // 1080 pixels at 2.625 becomes 411 units, and back again 1079 pixels.
    rect.width = size.width == AdSize::kFullWidth ? screen.widthPx : Px(size.width, screen.density);
    rect.height = Px(size.height, screen.density);
    const Anchor anchor = AnchorOf(position);
    rect.x = Place(anchor.x, screen.widthPx - rect.width);
    // y counts from the top edge: a banner 168 pixels high at the bottom of a 2400-pixel screen
    // starts at 2232.
    rect.y = Place(anchor.y, screen.heightPx - rect.height);
    return rect;
}

}  // namespace dovo::adsdk
