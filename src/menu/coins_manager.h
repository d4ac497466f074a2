#pragma once
// The coin display: every text that shows the balance. It reads the stored balance once, when
// it starts; later changes reach the texts only when the menu's rewards and the showroom's
// purchase write them through ShowCoinBalance. It does not watch the store.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace game {

class CoinsManager : public dovo::Behaviour {
    DOVO_COMPONENT(CoinsManager)

    /// The coin display of the running scene; set when it starts.
    static dovo::Ref<CoinsManager> Instance;

private:
    int totalCoins = 0;  // the balance read at start

public:
    // Scene data.
    std::vector<dovo::Ref<dovo::Text>> coinsText;

    /// Writes `balance` in decimal on every text of the list (unset or destroyed ones skipped).
    void ShowBalance(int balance);

protected:
    void Start() override;
};

/// Writes `balance` on the texts of the scene's coin display; a scene without one gets a log
/// line naming `caller`, and nothing else happens.
void ShowCoinBalance(int balance, const char* caller);

}  // namespace game
