/*
 * Forwards handle calls to the Sdk that made the handle, passing the handle's id; a default-made
 * handle has a null sdk_, so its calls do nothing and CanShowAd is false.
 */
#include "engine/adsdk/ads.h"

#include "engine/adsdk/sdk.h"

namespace dovo::adsdk {

bool FullScreenAd::CanShowAd() const { return sdk_ && sdk_->CanShow(id_); }

void FullScreenAd::Destroy() {
    if (sdk_) sdk_->Destroy(id_);
}

void FullScreenAd::SetEvents(FullScreenEvents events) {
    if (sdk_) sdk_->SetEvents(id_, std::move(events));
}

// Shared by the three Show methods; an interstitial passes an empty reward callback.
void FullScreenAd::ShowWith(RewardCallback onUserEarnedReward) {
    if (sdk_) sdk_->Show(id_, std::move(onUserEarnedReward));
}

void BannerView::LoadAd(const AdRequest& request) {
    if (sdk_) sdk_->LoadBanner(id_, request);
}

void BannerView::Show() {
    if (sdk_) sdk_->SetBannerVisible(id_, true);
}

void BannerView::Hide() {
    if (sdk_) sdk_->SetBannerVisible(id_, false);
}

void BannerView::Destroy() {
    if (sdk_) sdk_->DestroyBanner(id_);
}

void BannerView::SetEvents(BannerEvents events) {
    if (sdk_) sdk_->SetBannerEvents(id_, std::move(events));
}

}  // namespace dovo::adsdk
