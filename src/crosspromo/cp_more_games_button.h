#pragma once
// The menu's "More games" control for the full-screen cross-promotion. The interstitial shows
// only when a caller has checked that it is ready, and a scene's button bindings cannot test
// a condition, so this stands between them: the button is shown and interactable only while
// `View`'s CanShowAd() is true, and the button's binding to OnMoreGamesClick shows the view
// (checking again, so a stale tap after the entry was used up does nothing). Put it on an
// object that stays active, not on the button it hides.
//
//   {"type": "CPMoreGamesButton", "View": "CrossPromoCanvas/Interstitial",
//    "Button": "Canvas/MainPanel/MoreGamesButton"}
//   the button: "onClick": [{"target": "CrossPromoCanvas", "component": "CPMoreGamesButton",
//                            "method": "OnMoreGamesClick"}]
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {
class Button;
}  // namespace dovo

namespace game {

class CPInterstitialAd;

class CPMoreGamesButton : public dovo::Behaviour {
    DOVO_COMPONENT(CPMoreGamesButton)

    // Scene data.
    dovo::Ref<CPInterstitialAd> View;
    dovo::Ref<dovo::Button> Button;

    /// Shows the interstitial when it is ready (the button's binding).
    void OnMoreGamesClick();

protected:
    void Start() override;
    void Update() override;

private:
    /// Shows or hides the button to match whether the view can show now.
    void Refresh();
};

}  // namespace game
