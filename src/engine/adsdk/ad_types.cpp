/*
 * Turns the ad enumerations into the fixed names used for printing, reads an ad kind back from its
 * name, and gathers a request's extras as an ordered list with unique keys.
 */
#include "engine/adsdk/ad_types.h"

#include <algorithm>

namespace dovo::adsdk {

std::string_view ToString(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            return "rewardedinterstitial";
        case AdKind::Banner:
            return "banner";
    }
    // Reached only by a value that is no enumerator, such as a cast integer.
    return "banner";
}

// Matching against ToString keeps parsing and printing in step. The match is exact: "rewarded" is
// found, while "Rewarded" and an empty name give nothing.
std::optional<AdKind> ParseAdKind(std::string_view name) {
    for (AdKind kind : kAllAdKinds) {
        if (ToString(kind) == name) return kind;
    }
    return std::nullopt;
}

std::string_view ToString(MaxAdContentRating rating) {
    switch (rating) {
        case MaxAdContentRating::G:
            return "G";
        case MaxAdContentRating::PG:
            return "PG";
        case MaxAdContentRating::T:
            return "T";
        case MaxAdContentRating::MA:
            return "MA";
        case MaxAdContentRating::Unspecified:
            break;
    }
    return "unspecified";
}

std::string_view ToString(TagForChildDirectedTreatment tag) {
    switch (tag) {
        case TagForChildDirectedTreatment::True:
            return "true";
        case TagForChildDirectedTreatment::False:
            return "false";
        case TagForChildDirectedTreatment::Unspecified:
            break;
    }
    return "unspecified";
}

AdRequest& AdRequest::AddExtra(std::string key, std::string value) {
    // A linear search keeps insertion order: adding a=1, b=2, a=3 leaves a=3, b=2.
    auto same = std::find_if(extras_.begin(), extras_.end(),
                             [&](const auto& extra) { return extra.first == key; });
    if (same != extras_.end()) {
        same->second = std::move(value);
    } else {
        extras_.emplace_back(std::move(key), std::move(value));
    }
    return *this;
}

}  // namespace dovo::adsdk
