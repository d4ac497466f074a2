#pragma once
// The showroom: one vehicle at a time with its figures panel, stepped through by the
// arrows with wrap-around. An owned vehicle becomes the selected one ("SelectedVehicle") as
// soon as it is on display, and only then is NextButton offered; a vehicle not yet owned shows
// its price and BuyButton. Vehicles are addressed by their index in Vehicles, which also
// indexes specsPanel, VehiclesPrices and the gameplay scene's vehicle list.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"

namespace game {

class VehicleSelection : public dovo::Behaviour {
    DOVO_COMPONENT(VehicleSelection)

    // Scene data.
    std::vector<dovo::Ref<dovo::GameObject>> Vehicles;    // names form the "IsLocked" keys
    std::vector<dovo::Ref<dovo::GameObject>> specsPanel;  // start hidden in the scene
    std::vector<int> VehiclesPrices;
    dovo::Ref<dovo::Text> VehiclePrice;
    dovo::Ref<dovo::GameObject> BuyButton;
    dovo::Ref<dovo::GameObject> NextButton;
    dovo::Ref<dovo::GameObject> PopUpPanel;
    dovo::Ref<dovo::GameObject> LessCoinsNotification;
    dovo::Ref<dovo::GameObject> NewVehicleUnlockedMsg;

private:
    int SelectedVehicleIndex = 0;  // the vehicle on display

public:
    /// Set-up: every vehicle hidden, the first owned, the stored selection on display.
    void SetData();
    /// Shows the vehicle on display with its panel and either Next (owned; then stored as the
    /// selection) or Buy and its price.
    void ShowVehicle();
    /// Hides the vehicle on display and its figures panel.
    void HideVehicle();
    void OnLeftArrowButtonClicked();
    void OnRightArrowButtonClicked();
    /// Moves the index by `value`, wrapping round at both ends.
    void UpdateVehicleIndex(int value);
    /// Buys the vehicle on display when the stored balance covers its price (equal is enough).
    void OnBuyVehicleButtonClicked();
    /// Shows the backdrop, banner 1 and `msg`; every notice hides 3 s of game time later.
    void ShowNotification(const dovo::Ref<dovo::GameObject>& msg);
    /// Hides the backdrop and both notifications (banner 1 stays).
    void HideNotifications();

protected:
    void Start() override;

private:
    dovo::GameObject* VehicleAt(int index) const;
    bool IsOwned(const dovo::GameObject& vehicle) const;
};

}  // namespace game
