#pragma once
// The full-screen cross-promotion: the catalogue's prepared app on a background, its picture
// opening the app's store link when tapped, and a close button that works only after a
// countdown in real time (so it runs behind panels that stop the game). It prepares itself
// hidden as soon as the catalogue's interstitial entry is ready and shows only when ShowAd is
// called (check CanShowAd first); after a tap on the picture or a close it hides and asks the
// catalogue for the next entry, so every show uses up the prepared one.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace dovo

namespace game {

class CPInterstitialAd : public dovo::Behaviour {
    DOVO_COMPONENT(CPInterstitialAd)

    // Scene data.
    bool UseCountdownToCloseAd = true;
    /// Seconds of real time before the close button works; 0 or less: at once.
    float CountdownTime = 3;
    dovo::Ref<dovo::Image> BgImage;
    dovo::Ref<dovo::GameObject> AdHolder;
    dovo::Ref<dovo::Image> AdImage;
    dovo::Ref<dovo::Button> AdBtn;
    dovo::Ref<dovo::Button> AdCloseBtn;
    dovo::Ref<dovo::GameObject> CloseIcon;
    dovo::Ref<dovo::Text> CountdownText;

    /// Cross-promotion is on and an entry is prepared and not yet shown.
    bool CanShowAd();
    /// Shows the prepared entry and starts the countdown; does not check CanShowAd.
    void ShowAd();

protected:
    void Start() override;

private:
    /// The hidden, unprepared look.
    void BeforeAdLoadSetup();
    /// Waits for the catalogue's prepared entry and takes its link and picture, staying hidden.
    dovo::Routine CheckForInterstitialAdCo();
    dovo::Routine CountdownCo();
    /// The picture's tap: hides, opens the store link, prepares the next entry.
    void OnAdClick();
    /// The close button's tap: ignored until the view can be closed.
    void OnAdClose();

    std::string AdStoreLink;
    bool IsAdCloseableNow = false;
    bool IsAdLoaded = false;
    dovo::RoutineHandle CountdownCoObj;
};

}  // namespace game
