#pragma once
// Lets components hold the stand-in's ads as registered run-time state, so scripts can query
// them: an empty optional prints `none`; a full-screen ad `ready` while it can be shown and
// `used` after; a banner view `view`. Handles are never read from data. Include this (with
// engine/core/reflect.h) in the .cpp that registers such a field. Main thread.
#include <optional>
#include <type_traits>

#include "engine/adsdk/ads.h"
#include "engine/core/reflect.h"

namespace dovo {

template <class H>
inline constexpr bool kIsAdSdkHandle =
    std::is_base_of_v<adsdk::FullScreenAd, H> || std::is_same_v<H, adsdk::BannerView>;

template <class H>
struct Codec<std::optional<H>, std::enable_if_t<kIsAdSdkHandle<H>>> {
    static void Load(std::optional<H>&, const Json&, LoadContext&) {
        throw FieldError{"an ad of the network is run-time state, not data"};
    }
    static std::string Name() { return "ad"; }
    static FieldValue Get(const std::optional<H>& handle) {
        if (!handle) return {};
        const auto id = static_cast<long long>(handle->Id());
        if constexpr (std::is_same_v<H, adsdk::BannerView>) {
            return {EnumValue{"view", id}};
        } else {
            return {EnumValue{handle->CanShowAd() ? "ready" : "used", id}};
        }
    }
};

}  // namespace dovo
