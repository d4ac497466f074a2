/*
 * Fills a button with one cross-promotion entry drawn at random and opens that entry's store link
 * on a click. Start hides the button and starts a coroutine that waits for the catalogue, then the
 * chosen entry's picture is downloaded by a second one. The button appears only once its picture
 * and click listener are in place, so a failed download leaves it hidden.
 */
#include "crosspromo/cp_banner_ad.h"

#include "crosspromo/cp_store.h"
#include "engine/app/app_services.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/net/web_request.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace game {

DOVO_REFLECT(CPBannerAd, type) {
    dovo::RegisterEnum<CPBannerAd::BannerAdType>(
        {{"Icon", CPBannerAd::BannerAdType::Icon}, {"Rect", CPBannerAd::BannerAdType::Rect}});
    // Start derives the button object and image from MyAdBtn, and SetupAd fills in the link, so
    // these three are state.
    type.Base<dovo::Behaviour>()
        .Field("bannerAdType", &CPBannerAd::bannerAdType)
        .Field("MyAdBtn", &CPBannerAd::MyAdBtn)
        .State("AdBtnObj", &CPBannerAd::AdBtnObj)
        .State("AdImage", &CPBannerAd::AdImage)
        .State("AdStoreLink", &CPBannerAd::AdStoreLink)
        .Method("CheckForBannerIconAdCo", &CPBannerAd::CheckForBannerIconAdCo)
        .Method("CheckForBannerRectAdCo", &CPBannerAd::CheckForBannerRectAdCo)
        .Method("DownloadBannerAdImageCo", &CPBannerAd::DownloadBannerAdImageCo)
        .Method("OnAdClick", &CPBannerAd::OnAdClick);
}

void CPBannerAd::Start() {
    // A view without its picture has nothing to show: it stays as the scene made it.
    dovo::Image* image = MyAdBtn ? MyAdBtn->gameObject().GetComponent<dovo::Image>() : nullptr;
    if (!image) return;
    AdImage = image;
    AdBtnObj = &MyAdBtn->gameObject();
    AdBtnObj->SetActive(false);
    // The button can sit on another object than this view, so both are destroyed, and the return
    // keeps any download from starting.
    if (!CrossPromotionIsOn(world())) {
        world().Destroy(*AdBtnObj);
        world().Destroy(gameObject());
        return;
    }
    StartCoroutine(bannerAdType == BannerAdType::Icon ? CheckForBannerIconAdCo()
                                                      : CheckForBannerRectAdCo());
}

dovo::Routine CPBannerAd::CheckForBannerIconAdCo() {
    return WaitAndChoose(&CPManager::BannerIconAdNodeStatus, &CPManager::GetBannerIconAdsList);
}

dovo::Routine CPBannerAd::CheckForBannerRectAdCo() {
    return WaitAndChoose(&CPManager::BannerRectAdNodeStatus, &CPManager::GetBannerRectAdsList);
}

dovo::Routine CPBannerAd::WaitAndChoose(bool (CPManager::*ready)(),
                                        CPAdNodeList (CPManager::*list)()) {
    CPManager::Instance();  // the first view of a run starts the catalogue's download
    // Each poll fetches the manager anew instead of holding a reference across the wait.
    co_await dovo::WaitUntil([ready] { return (CPManager::Instance().*ready)(); });
    const CPAdNodeList entries = (CPManager::Instance().*list)();
    const int count = static_cast<int>(entries.size());
    // With three entries, a draw of 1 takes the second.
    SetupAd(
        entries[static_cast<std::size_t>(dovo::AppServices::Of(world()).RandomRange(0, count))]);
}

// The node is only a handle into the catalogue's document, so both values are read here, before
// the download waits.
void CPBannerAd::SetupAd(pugi::xml_node entry) {
    AdStoreLink = CPEntryValue(entry, "storelink");
    StartCoroutine(DownloadBannerAdImageCo(CPEntryValue(entry, "imagelink")));
}

// The link is taken by value so that the coroutine keeps its own copy while suspended.
dovo::Routine CPBannerAd::DownloadBannerAdImageCo(std::string imageLink) {
    const dovo::net::WebRequestPtr request = dovo::net::GetTexture(world(), imageLink);
    co_await dovo::WaitFor(request);
    // The button and image are checked again because they may have gone during the wait.
    if (!request->success() || !request->texture() || !AdImage || !MyAdBtn || !AdBtnObj) co_return;
    AdImage->sprite = dovo::Sprite::FromTexture(request->texture());
    // The listener holds a checked reference, so a click after this view is gone does nothing.
    MyAdBtn->onClick.AddListener([self = dovo::Ref<CPBannerAd>(this)] {
        if (CPBannerAd* view = self.Get()) view->OnAdClick();
    });
    AdBtnObj->SetActive(true);
}

void CPBannerAd::OnAdClick() {
    dovo::AppServices::Of(world()).OpenURL(AdStoreLink);
    if (AdBtnObj) AdBtnObj->SetActive(false);
    gameObject().SetActive(false);
}

}  // namespace game
