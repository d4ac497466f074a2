#pragma once
// The values that travel between the game and the ad network stand-in: ad kinds, the
// request configuration, ad requests with their extras, and what comes back
// (errors, paid values, rewards, the initialisation status). Plain data; any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dovo::adsdk {

/// What an ad request is for. The first three are full-screen kinds.
enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, Banner };
inline constexpr int kAdKindCount = 4;
inline constexpr int kFullScreenKindCount = 3;
inline constexpr std::array<AdKind, kAdKindCount> kAllAdKinds = {
    AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial, AdKind::Banner};

/// The kind's name in scripts and printouts: interstitial, rewarded, rewardedinterstitial, banner.
std::string_view ToString(AdKind kind);
/// The kind with that exact name, or nothing.
std::optional<AdKind> ParseAdKind(std::string_view name);

/// Highest content rating the served ads may carry.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
/// G, PG, T, MA or unspecified.
std::string_view ToString(MaxAdContentRating rating);

/// Child-directed treatment of requests; False is a real answer, distinct from Unspecified.
enum class TagForChildDirectedTreatment { Unspecified, False, True };
/// true, false or unspecified.
std::string_view ToString(TagForChildDirectedTreatment tag);

/// The configuration installed in the SDK before initialisation; every request made while it
/// is installed carries it.
struct RequestConfiguration {
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    bool sameAppKeyEnabled = false;
    TagForChildDirectedTreatment tagForChildDirectedTreatment =
        TagForChildDirectedTreatment::Unspecified;

    friend bool operator==(const RequestConfiguration&, const RequestConfiguration&) = default;
};

/// One ad request: string extras in the order they were first added.
class AdRequest {
public:
    using Extras = std::vector<std::pair<std::string, std::string>>;

    /// Adds key -> value; a key added again keeps its place and takes the new value.
    AdRequest& AddExtra(std::string key, std::string value);
    const Extras& GetExtras() const { return extras_; }

private:
    Extras extras_;
};

/// Why a load or a show failed. Codes follow the usual mobile-SDK numbering.
enum class AdErrorCode {
    InternalError = 0,   // forced failures of the stand-in land here
    InvalidRequest = 1,  // no ad unit id, or a size that cannot be served
    NetworkError = 2,
    NoFill = 3,
    AdAlreadyUsed = 4,     // show of an ad that was shown before
    AnotherAdShowing = 5,  // show while another full-screen ad is on screen
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

/// What an impression earned, reported by the paid event.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

/// What a rewarded ad pays the player.
struct Reward {
    std::string type;
    double amount = 0;
};

/// Passed to the initialisation callback.
struct InitializationStatus {
    bool ready = true;
};

}  // namespace dovo::adsdk
