/*
 * Runs the full-screen promotion as a cycle of hide, wait, show and hide again. Start wires the
 * two buttons, resets the view and launches a routine that polls CPManager until an entry is
 * ready, then copies its link and picture. ShowAd reveals the view and uses that entry up. A tap
 * on the picture or an accepted close resets the view, has the manager choose another entry and
 * launches the waiting routine again. IsAdLoaded gates showing, IsAdCloseableNow gates closing.
 */
#include "crosspromo/cp_interstitial_ad.h"

#include "crosspromo/cp_manager.h"
#include "crosspromo/cp_store.h"
#include "engine/app/app_services.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

DOVO_REFLECT(CPInterstitialAd, type) {
    type.Base<dovo::Behaviour>()
        .Field("UseCountdownToCloseAd", &CPInterstitialAd::UseCountdownToCloseAd)
        .Field("CountdownTime", &CPInterstitialAd::CountdownTime)
        .Field("BgImage", &CPInterstitialAd::BgImage)
        .Field("AdHolder", &CPInterstitialAd::AdHolder)
        .Field("AdImage", &CPInterstitialAd::AdImage)
        .Field("AdBtn", &CPInterstitialAd::AdBtn)
        .Field("AdCloseBtn", &CPInterstitialAd::AdCloseBtn)
        .Field("CloseIcon", &CPInterstitialAd::CloseIcon)
        .Field("CountdownText", &CPInterstitialAd::CountdownText)
        .State("AdStoreLink", &CPInterstitialAd::AdStoreLink)
        .State("IsAdCloseableNow", &CPInterstitialAd::IsAdCloseableNow)
        .State("IsAdLoaded", &CPInterstitialAd::IsAdLoaded)
        .State("CountdownCoObj", &CPInterstitialAd::CountdownCoObj)
        .Method("CanShowAd", &CPInterstitialAd::CanShowAd)
        .Method("ShowAd", &CPInterstitialAd::ShowAd)
        .Method("BeforeAdLoadSetup", &CPInterstitialAd::BeforeAdLoadSetup)
        .Method("CheckForInterstitialAdCo", &CPInterstitialAd::CheckForInterstitialAdCo)
        .Method("CountdownCo", &CPInterstitialAd::CountdownCo)
        .Method("OnAdClick", &CPInterstitialAd::OnAdClick)
        .Method("OnAdClose", &CPInterstitialAd::OnAdClose);
}

namespace {
// An unset reference is skipped, so a scene may leave these objects out.
void Show(const dovo::Ref<dovo::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void CPInterstitialAd::Start() {
    if (!CrossPromotionIsOn(world())) {
        // Returning here also skips the waiting routine, whose first step would otherwise reach
        // for the manager.
        gameObject().SetActive(false);
        return;
    }
    // The listeners hold a Ref and test it at each tap, because a button can outlive this view.
    const dovo::Ref<CPInterstitialAd> self(this);
    if (AdCloseBtn)
        AdCloseBtn->onClick.AddListener([self] {
            if (CPInterstitialAd* view = self.Get()) view->OnAdClose();
        });
    if (AdBtn)
        AdBtn->onClick.AddListener([self] {
            if (CPInterstitialAd* view = self.Get()) view->OnAdClick();
        });
    BeforeAdLoadSetup();
    StartCoroutine(CheckForInterstitialAdCo());
}

// Leaves AdStoreLink and any running countdown alone: OnAdClick still needs the link afterwards
// and stops the countdown itself.
void CPInterstitialAd::BeforeAdLoadSetup() {
    if (BgImage) BgImage->SetEnabled(false);  // its object stays active
    Show(AdHolder, false);
    Show(CloseIcon, false);
    if (CountdownText) CountdownText->gameObject().SetActive(false);
    IsAdCloseableNow = false;
    IsAdLoaded = false;
}

// If the catalogue or picture never arrives, this keeps waiting and the view stays hidden.
dovo::Routine CPInterstitialAd::CheckForInterstitialAdCo() {
    CPManager::Instance();  // the first view of a run starts the catalogue's download
    co_await dovo::WaitUntil([] { return CPManager::Instance().IsInterstitialAdReady(); });
    CPManager& manager = CPManager::Instance();
    AdStoreLink = manager.GetInterstitialAdStoreLink();
    const dovo::TextureRef texture = manager.GetInterstitialAdImage();
    if (!texture) co_return;
    if (AdImage) AdImage->sprite = dovo::Sprite::FromTexture(texture);
    IsAdLoaded = true;
}

// The stored switch is read at every call, so turning promotion off also blocks an entry that is
// already prepared.
bool CPInterstitialAd::CanShowAd() { return CrossPromotionIsOn(world()) && IsAdLoaded; }

void CPInterstitialAd::ShowAd() {
    if (!CrossPromotionIsOn(world())) return;
    if (UseCountdownToCloseAd) {
        // A second show while counting restarts the count rather than running two at once.
        StopCoroutine(CountdownCoObj);
        CountdownCoObj = {};
        const dovo::RoutineHandle countdown = StartCoroutine(CountdownCo());
        // With a CountdownTime of 0 or less CountdownCo ends without waiting, so the handle is
        // kept only if the routine is still running.
        if (countdown.IsRunning()) CountdownCoObj = countdown;
    } else {
        IsAdCloseableNow = true;
        Show(CloseIcon, true);
    }
    if (BgImage) BgImage->SetEnabled(true);
    Show(AdHolder, true);
    // The entry is used up: CanShowAd stays false until the waiting routine has taken another one.
    IsAdLoaded = false;
}

dovo::Routine CPInterstitialAd::CountdownCo() {
    if (CountdownText) CountdownText->gameObject().SetActive(true);
    float remaining = CountdownTime;
    // A CountdownTime of 3 shows 3, 2, 1 and unlocks closing after three waits; 2.5 shows 2.5,
    // 1.5, 0.5 and also takes three.
    while (remaining > 0) {
        if (CountdownText) CountdownText->text = dovo::FormatNumber(remaining);
        remaining -= 1;
        co_await dovo::WaitForSecondsRealtime(1);
    }
    IsAdCloseableNow = true;
    Show(CloseIcon, true);
    if (CountdownText) CountdownText->gameObject().SetActive(false);
    CountdownCoObj = {};
}

void CPInterstitialAd::OnAdClick() {
    // The picture can be tapped mid-count; a countdown left running would later bring the close
    // icon back on a hidden view.
    if (CountdownCoObj.IsRunning()) StopCoroutine(CountdownCoObj);
    CountdownCoObj = {};
    BeforeAdLoadSetup();
    dovo::AppServices::Of(world()).OpenURL(AdStoreLink);
    // Must come before the waiting routine starts: it clears the manager's ready flag, without
    // which the routine would take the old entry again.
    CPManager::Instance().LoadInterstitialAd();
    StartCoroutine(CheckForInterstitialAdCo());
}

void CPInterstitialAd::OnAdClose() {
    // BeforeAdLoadSetup clears this flag, so a second tap on the close button does nothing.
    if (!IsAdCloseableNow) return;
    BeforeAdLoadSetup();
    CPManager::Instance().LoadInterstitialAd();
    StartCoroutine(CheckForInterstitialAdCo());
}

}  // namespace game
