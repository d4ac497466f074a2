/*
 * Polls the interstitial view every frame and makes the button's visibility follow it.
 */
#include "crosspromo/cp_more_games_button.h"

#include "crosspromo/cp_interstitial_ad.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/button.h"

namespace game {

// Scene files refer to these strings, the onClick binding included, so renaming one means changing
// the scenes too.
DOVO_REFLECT(CPMoreGamesButton, type) {
    type.Base<dovo::Behaviour>()
        .Field("View", &CPMoreGamesButton::View)
        .Field("Button", &CPMoreGamesButton::Button)
        .Method("OnMoreGamesClick", &CPMoreGamesButton::OnMoreGamesClick);
}

void CPMoreGamesButton::Start() { Refresh(); }

void CPMoreGamesButton::Update() { Refresh(); }

void CPMoreGamesButton::OnMoreGamesClick() {
    if (View && View->CanShowAd()) View->ShowAd();
    // ShowAd has just used up the entry, so this hides the button now rather than at the next
    // Update.
    Refresh();
}

void CPMoreGamesButton::Refresh() {
    if (!Button) return;
    // An unset View counts as not ready, which keeps the button hidden.
    const bool ready = View && View->CanShowAd();
    if (Button->gameObject().activeSelf() != ready) Button->gameObject().SetActive(ready);
    if (Button->interactable() != ready) Button->SetInteractable(ready);
}

}  // namespace game
