/*
 * Turns the recorded state and requests of the ad network into the text that the print queries
 * show. The ToString overloads supply the state words, Snapshot's lookups answer None for whatever
 * they do not hold, and the two Format functions join the pieces in a fixed order.
 */
#include "engine/adsdk/ad_report.h"

#include <string_view>

namespace dovo::adsdk {
namespace {

// A unit id or an extra appears as it is unless it would not read back as one word.
std::string Word(std::string_view text) {
    // An empty word has to be quoted too, or it would vanish between its separators. A value such
    // as a=b becomes "a=b" in quotes, so its sign is not taken for the one between key and value.
    const bool plain =
        !text.empty() && text.find_first_of(" \t\r\n\"\\{},=") == std::string_view::npos;
    if (plain) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::string_view ToString(FullScreenState state) {
    switch (state) {
        case FullScreenState::Loading:
            return "loading";
        case FullScreenState::Held:
            return "held";
        case FullScreenState::Shown:
            return "shown";
        case FullScreenState::None:
            break;
    }
    return "none";
}

std::string_view ToString(BannerState state) {
    switch (state) {
        case BannerState::Hidden:
            return "hidden";
        case BannerState::Shown:
            return "shown";
        case BannerState::None:
            break;
    }
    return "none";
}

FullScreenState Snapshot::Of(AdKind kind) const {
    const auto index = static_cast<size_t>(kind);
    // The array covers the full-screen kinds alone, so a kind numbered beyond them, as Banner is,
    // gets None instead of an out-of-range read.
    return index < fullScreen.size() ? fullScreen[index] : FullScreenState::None;
}

BannerState Snapshot::BannerOf(std::uint64_t viewId) const {
    for (const BannerSnapshot& banner : banners) {
        if (banner.id == viewId) return banner.state;
    }
    return BannerState::None;
}

// Full-screen states come from the snapshot but banner states from the `banners` argument; the
// snapshot's own banner list is not read.
std::string FormatAdsValue(const Snapshot& snapshot, const std::vector<BannerState>& banners) {
    std::string out;
    for (int k = 0; k < kFullScreenKindCount; ++k) {
        const auto kind = static_cast<AdKind>(k);
        out += std::string(ToString(kind)) + "=" + std::string(ToString(snapshot.Of(kind))) + " ";
    }
    out += "banners=[";
    for (size_t i = 0; i < banners.size(); ++i) {
        if (i > 0) out += ",";
        // The number is the position in `banners`, not BannerSnapshot::index: a hidden view
        // followed by a shown one gives 0:hidden,1:shown.
        out += std::to_string(i) + ":" + std::string(ToString(banners[i]));
    }
    return out + "]";
}

std::string FormatRequestLine(const RecordedRequest& request) {
    std::string out =
        std::string(ToString(request.kind)) + " " + Word(request.unitId) + " extras={";
    for (size_t i = 0; i < request.extras.size(); ++i) {
        if (i > 0) out += ",";
        out += Word(request.extras[i].first) + "=" + Word(request.extras[i].second);
    }
    const RequestConfiguration& config = request.configuration;
    out += "} rating=" + std::string(ToString(config.maxAdContentRating));
    out += std::string(" sameappkey=") + (config.sameAppKeyEnabled ? "true" : "false");
    out += " childdirected=" + std::string(ToString(config.tagForChildDirectedTreatment));
    return out;
}

}  // namespace dovo::adsdk
