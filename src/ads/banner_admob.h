#pragma once
// One configured banner of the ad network: its unit id, where it sits, how large it is, the
// player's consent for its requests, and the SDK view that shows it. The ad manager holds an
// array of these slots (filled from scene data) and drives them by index. A slot loads its
// banner once, keeps it hidden until it is shown, and afterwards only toggles its visibility
// (a later load keeps the visibility last asked for); it does not watch
// the load, so a banner that fails to load leaves an empty view that is still shown and hidden.
// The slot's views come from the ad network that the manager hands to the operations that make
// one (the manager's world's). Main thread.
#include <optional>
#include <string>

#include "engine/adsdk/ad_size.h"
#include "engine/adsdk/ad_types.h"
#include "engine/adsdk/ads.h"

namespace dovo {
template <class S>
class StructBuilder;
namespace adsdk {
class Sdk;
}
}  // namespace dovo

namespace game {

class Banner_Admob {
public:
    enum class BannerPositions {
        TopCentre = 0,
        TopRight = 1,
        TopLeft = 2,
        BottomCentre = 3,
        BottomRight = 4,
        BottomLeft = 5,
        ScreenCentre = 6,
    };
    enum class BannerSizes {
        Standard_320x50 = 0,
        Large_320x100 = 1,
        MediumRectangle_300x250 = 2,
        Adaptive_AutoWidthHeight = 3,
    };

    /// Consent to personalised ads for this slot's requests; set by the ad manager, not data.
    bool IsPrivacyPolicyAcceptedBanner = true;
    std::string BannerAdId_Admob;
    BannerPositions Banner_Position = BannerPositions::TopCentre;
    BannerSizes BannerSize = BannerSizes::Standard_320x50;
    /// The slot's view, owned by the slot; none until the first load.
    std::optional<dovo::adsdk::BannerView> BannerAdView;

    /// Makes sure the slot has a view (from `sdk`) and loads an ad into it; the view ends hidden
    /// unless the slot was last asked to show it.
    void LoadBannerAd(dovo::adsdk::Sdk& sdk);
    /// Loads the slot first if it has no view, then shows the view.
    void ShowBanner(dovo::adsdk::Sdk& sdk);
    /// Hides the view, if the slot has one.
    void HideBanner();
    /// Destroys the view, if the slot has one, and forgets it.
    void DestroyBanner();

    /// The SDK size for BannerSize; the adaptive size follows the current orientation of the
    /// screen that `sdk` knows.
    dovo::adsdk::AdSize GetBannerAdSize(const dovo::adsdk::Sdk& sdk) const;
    /// The SDK position for Banner_Position.
    dovo::adsdk::AdPosition GetBannerPosition() const;
    /// A request with the non-personalised extras unless the player consented.
    dovo::adsdk::AdRequest CreateBannerAdRequest() const;
    /// Replaces the slot's view (destroying the old one) with a new one of `sdk` from the
    /// configuration.
    void CreateBannerAdView(dovo::adsdk::Sdk& sdk);

    static void Reflect(dovo::StructBuilder<Banner_Admob>& b);

private:
    bool isShown = false;  // the visibility last asked for: ShowBanner, or HideBanner/DestroyBanner
};

}  // namespace game
