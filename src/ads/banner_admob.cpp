/*
 * Turns one slot's configured id, size and position into an SDK banner view and steers that view
 * through loading, showing, hiding and destruction. Showing a slot without a view runs the whole
 * chain: the load makes the view, the view takes its size and position from the two mapping
 * functions, and the request takes its extras from the consent flag. The private visibility flag
 * ties the steps together, because a load ends by applying it. Only operations that may make a
 * view need the SDK.
 */
#include "ads/banner_admob.h"

#include "engine/adsdk/handle_codec.h"
#include "engine/adsdk/sdk.h"
#include "engine/core/reflect.h"

namespace game {

using dovo::adsdk::AdPosition;
using dovo::adsdk::AdRequest;
using dovo::adsdk::AdSize;
using dovo::adsdk::Sdk;

void Banner_Admob::Reflect(dovo::StructBuilder<Banner_Admob>& b) {
    dovo::RegisterEnum<BannerPositions>({{"TopCentre", BannerPositions::TopCentre},
                                         {"TopRight", BannerPositions::TopRight},
                                         {"TopLeft", BannerPositions::TopLeft},
                                         {"BottomCentre", BannerPositions::BottomCentre},
                                         {"BottomRight", BannerPositions::BottomRight},
                                         {"BottomLeft", BannerPositions::BottomLeft},
                                         {"ScreenCentre", BannerPositions::ScreenCentre}});
    dovo::RegisterEnum<BannerSizes>(
        {{"Standard_320x50", BannerSizes::Standard_320x50},
         {"Large_320x100", BannerSizes::Large_320x100},
         {"MediumRectangle_300x250", BannerSizes::MediumRectangle_300x250},
         {"Adaptive_AutoWidthHeight", BannerSizes::Adaptive_AutoWidthHeight}});
    // Consent and the view are state rather than fields because they are set at run time, not in
    // scene data.
    b.State("IsPrivacyPolicyAcceptedBanner", &Banner_Admob::IsPrivacyPolicyAcceptedBanner)
        .Field("BannerAdId_Admob", &Banner_Admob::BannerAdId_Admob)
        .Field("Banner_Position", &Banner_Admob::Banner_Position)
        .Field("BannerSize", &Banner_Admob::BannerSize)
        .State("BannerAdView", &Banner_Admob::BannerAdView);
}

AdSize Banner_Admob::GetBannerAdSize(const Sdk& sdk) const {
    switch (BannerSize) {
        case BannerSizes::Standard_320x50:
            return AdSize::Banner();
        case BannerSizes::Large_320x100:
            return AdSize::Custom(320, 100);
        case BannerSizes::MediumRectangle_300x250:
            return AdSize::MediumRectangle();
        // The size is asked for only when a view is made, so a reload into an existing view does
        // not ask again after a rotation.
        case BannerSizes::Adaptive_AutoWidthHeight:
            return sdk.GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
                AdSize::kFullWidth);
    }
    // Reached only by a number outside the enumerators: a stored 4 matches no case and gets the
    // standard banner.
    return AdSize::Banner();
}

AdPosition Banner_Admob::GetBannerPosition() const {
    switch (Banner_Position) {
        case BannerPositions::TopCentre:
            return AdPosition::Top;
        case BannerPositions::TopRight:
            return AdPosition::TopRight;
        case BannerPositions::TopLeft:
            return AdPosition::TopLeft;
        case BannerPositions::BottomCentre:
            return AdPosition::Bottom;
        case BannerPositions::BottomRight:
            return AdPosition::BottomRight;
        case BannerPositions::BottomLeft:
            return AdPosition::BottomLeft;
        case BannerPositions::ScreenCentre:
            return AdPosition::Center;
    }
    return AdPosition::Top;
}

AdRequest Banner_Admob::CreateBannerAdRequest() const {
    AdRequest request;
    // Consent is read for each request, so a changed flag takes effect at the next load.
    if (!IsPrivacyPolicyAcceptedBanner) {
        request.AddExtra("npa", "1");
        request.AddExtra("rdp", "1");
    }
    return request;
}

void Banner_Admob::CreateBannerAdView(Sdk& sdk) {
    // This also clears isShown, so a view replaced while visible stays hidden through later loads
    // until ShowBanner runs.
    DestroyBanner();
    BannerAdView =
        sdk.CreateBannerView(BannerAdId_Admob, GetBannerAdSize(sdk), GetBannerPosition());
}

void Banner_Admob::LoadBannerAd(Sdk& sdk) {
    if (!BannerAdView) CreateBannerAdView(sdk);
    BannerAdView->LoadAd(CreateBannerAdRequest());
    // A reload (the network's ready step) must not hide a banner that a panel has just shown.
    if (isShown)
        BannerAdView->Show();
    else
        BannerAdView->Hide();
}

void Banner_Admob::ShowBanner(Sdk& sdk) {
    // On a first show isShown is still false, so the load ends by hiding the view and the Show
    // below reveals it.
    if (!BannerAdView) LoadBannerAd(sdk);
    isShown = true;
    BannerAdView->Show();
}

void Banner_Admob::HideBanner() {
    // Cleared even without a view; left true, it would make the next load show the banner again.
    isShown = false;
    if (BannerAdView) BannerAdView->Hide();
}

void Banner_Admob::DestroyBanner() {
    isShown = false;
    if (!BannerAdView) return;
    BannerAdView->Destroy();
    // Emptying the optional makes the next show or load build a new view instead of using the
    // destroyed one.
    BannerAdView.reset();
}

}  // namespace game
