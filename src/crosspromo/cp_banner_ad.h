#pragma once
// A cross-promotion banner: one promoted app of the catalogue shown as a tappable picture,
// an icon or a rectangle as the scene sets it. It starts hidden, waits for the catalogue's
// list of its kind, picks an app at random, downloads its picture and only then shows the
// button; a tap opens the app's store link as the catalogue gives it and hides the view for
// the rest of the scene. Every view chooses on its own. A failed picture leaves it hidden.
#include <string>

#include "crosspromo/cp_manager.h"
#include "crosspromo/cp_nodes.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {
class Button;
class GameObject;
class Image;
}  // namespace dovo

namespace game {

class CPBannerAd : public dovo::Behaviour {
    DOVO_COMPONENT(CPBannerAd)

    enum class BannerAdType { Icon = 0, Rect = 1 };

    // Scene data.
    BannerAdType bannerAdType = BannerAdType::Icon;
    /// The button that shows the picture; its own object needs an Image.
    dovo::Ref<dovo::Button> MyAdBtn;

    /// Opens the chosen app's store link and hides the view (the button's tap).
    void OnAdClick();

protected:
    void Start() override;

private:
    dovo::Routine CheckForBannerIconAdCo();
    dovo::Routine CheckForBannerRectAdCo();
    /// Waits for the list `ready` reports, then sets up one of its entries at random.
    dovo::Routine WaitAndChoose(bool (CPManager::*ready)(), CPAdNodeList (CPManager::*list)());
    void SetupAd(pugi::xml_node entry);
    dovo::Routine DownloadBannerAdImageCo(std::string imageLink);

    dovo::Ref<dovo::GameObject> AdBtnObj;
    dovo::Ref<dovo::Image> AdImage;
    std::string AdStoreLink;
};

}  // namespace game
