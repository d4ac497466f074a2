/*
 * Puts the coin balance on the scene's texts; callers without a reference to the display reach it
 * through Instance, which Start sets.
 */
#include "menu/coins_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/store/prefs.h"
#include "state/progress_keys.h"

namespace game {

dovo::Ref<CoinsManager> CoinsManager::Instance;

void CoinsManager::Start() {
    Instance = this;
    totalCoins = dovo::Prefs::Of(world()).GetInt(keys::Coins);
    ShowBalance(totalCoins);
}

// Leaves totalCoins alone, so after a later change that field no longer matches what the texts
// show.
void CoinsManager::ShowBalance(int balance) {
    const std::string text = std::to_string(balance);
    for (const auto& coins : coinsText)
        if (coins) coins->text = text;
}

void ShowCoinBalance(int balance, const char* caller) {
    // Null until a display has started, so an earlier call ends in the log line below.
    if (CoinsManager* display = CoinsManager::Instance.Get()) {
        display->ShowBalance(balance);
        return;
    }
    dovo::LogError(std::string(caller) + ": the scene has no CoinsManager; balance " +
                   std::to_string(balance) + " is not shown");
}

DOVO_REFLECT(CoinsManager, type) {
    using M = CoinsManager;
    type.Base<dovo::Behaviour>()
        .Static("Instance", &M::Instance)
        .State("totalCoins", &M::totalCoins)
        .Field("coinsText", &M::coinsText);
}

}  // namespace game
