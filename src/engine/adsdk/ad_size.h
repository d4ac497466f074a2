#pragma once
// Banner sizes and positions, and where a banner lands on a given screen. Sizes are in
// density-independent points (dp); pixel rectangles are dp times the screen density, origin at
// the top-left corner. Plain data; any thread.
#include <string>
#include <string_view>

namespace dovo::adsdk {

/// The screen the banners are laid out on.
struct ScreenMetrics {
    int widthPx = 1280;
    int heightPx = 720;
    float density = 1.0f;  // pixels per dp

    bool IsLandscape() const { return widthPx >= heightPx; }
    /// Width and height in dp (at least 1 each, whatever the metrics say).
    int WidthDp() const;
    int HeightDp() const;
};

enum class Orientation { Landscape, Portrait };
/// landscape or portrait.
std::string_view ToString(Orientation orientation);

struct AdSize {
    enum class Type { Standard, MediumRectangle, Custom, AnchoredAdaptive };
    /// Width value that asks for the full width of the screen (anchored adaptive sizes).
    static constexpr int kFullWidth = -1;

    Type type = Type::Standard;
    int width = 320;                                   // dp, or kFullWidth
    int height = 50;                                   // dp
    Orientation orientation = Orientation::Landscape;  // anchored adaptive only

    /// The standard banner, 320 x 50.
    static AdSize Banner() { return {}; }
    /// The medium rectangle, 300 x 250.
    static AdSize MediumRectangle() { return {Type::MediumRectangle, 300, 250}; }
    /// Any width and height in dp.
    static AdSize Custom(int widthDp, int heightDp) { return {Type::Custom, widthDp, heightDp}; }
    /// The anchored adaptive size for `screen`'s orientation, `widthDp` wide (or kFullWidth).
    /// Height: width x 50/320, at least 50, at most 90 and at most 15% of the screen height
    /// (never below 50).
    static AdSize AnchoredAdaptive(int widthDp, const ScreenMetrics& screen);

    /// False for sizes no ad can fill (a width or height below 1 that is not kFullWidth).
    bool IsServable() const;

    friend bool operator==(const AdSize&, const AdSize&) = default;
};

/// banner, mediumrectangle, WxH for custom sizes, adaptive-ORIENTATION-W (W = full or dp).
std::string ToString(const AdSize& size);

/// Where a banner sits. Centred positions centre along the free axis.
enum class AdPosition { Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight, Center };
/// top, topleft, topright, bottom, bottomleft, bottomright, center.
std::string_view ToString(AdPosition position);

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// The pixel rectangle of a banner of `size` at `position` on `screen`; kFullWidth spans the
/// screen's width.
PixelRect LayoutBanner(const AdSize& size, AdPosition position, const ScreenMetrics& screen);

}  // namespace dovo::adsdk
