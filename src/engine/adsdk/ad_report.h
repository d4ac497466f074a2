#pragma once
// What the stand-in network can tell about itself: the requests it received, a snapshot of its
// ads, and the exact text of the scripted-play queries `print ads` and `print ads-requests`.
//
// `print ads` prints one line `ads = VALUE`, VALUE being FormatAdsValue:
//     interstitial=STATE rewarded=STATE rewardedinterstitial=STATE banners=[I:VIEW,...]
//   STATE of a full-screen kind, first that applies:
//     shown    an ad of the kind is on screen;
//     held     an ad of the kind is loaded and neither shown nor destroyed;
//     loading  a load of the kind is under way;
//     none     otherwise.
//   The banner list holds the game's banner slots in index order, I counting from 0; VIEW is
//   shown or hidden, or none while the slot has no live view. `banners=[]` when there are no
//   slots. The SDK knows views, not slots, so the game's query supplies the list (the SDK's own
//   Sdk::FormatAds lists every view it made instead). Example:
//     interstitial=held rewarded=loading rewardedinterstitial=none banners=[0:hidden,1:shown]
//
// `print ads-requests` prints `ads-requests = N`, then each FormatRequestLine after two spaces:
//     KIND UNIT extras={K=V,...} rating=RATING sameappkey=BOOL childdirected=TAG
//   KIND as ToString(AdKind); RATING G, PG, T, MA or unspecified; TAG true, false or
//   unspecified; extras in the order they were added. UNIT, K and V appear as they are, or in
//   double quotes (with \" and \\ escaped) when empty or when they hold a space, a quote, a
//   backslash, or one of {},=. Example:
//     interstitial ca-app-pub-x/1 extras={npa=1,rdp=1} rating=G sameappkey=false
//     childdirected=false
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/adsdk/ad_size.h"
#include "engine/adsdk/ad_types.h"

namespace dovo::adsdk {

/// One ad request as the network received it, with the configuration installed at the time.
struct RecordedRequest {
    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    AdRequest::Extras extras;
    RequestConfiguration configuration;
};

enum class FullScreenState { None, Loading, Held, Shown };
/// none, loading, held or shown.
std::string_view ToString(FullScreenState state);

enum class BannerState { None, Hidden, Shown };
/// none, hidden or shown.
std::string_view ToString(BannerState state);

struct BannerSnapshot {
    int index = 0;         // creation order since the last reset
    std::uint64_t id = 0;  // BannerView::Id of the view
    BannerState state = BannerState::None;
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool loaded = false;  // an ad has been loaded into the view
};

struct Snapshot {
    bool initialized = false;
    std::array<FullScreenState, kFullScreenKindCount> fullScreen{};  // by AdKind
    std::vector<BannerSnapshot> banners;

    /// The state of full-screen `kind` (None for Banner).
    FullScreenState Of(AdKind kind) const;
    /// The state of the banner view with BannerView::Id `viewId` (None if unknown or destroyed).
    BannerState BannerOf(std::uint64_t viewId) const;
};

/// The VALUE of `print ads` (format above), the banner list being `banners` in order.
std::string FormatAdsValue(const Snapshot& snapshot, const std::vector<BannerState>& banners);
/// One line of `print ads-requests`, without the two leading spaces (format above).
std::string FormatRequestLine(const RecordedRequest& request);

}  // namespace dovo::adsdk
