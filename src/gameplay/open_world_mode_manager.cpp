#include "gameplay/open_world_mode_manager.h"

#include "engine/core/reflect.h"

dovo::Ref<OpenWorldModeManager> OpenWorldModeManager::Instance;

// The meter, the coin arithmetic and the pickup-point groups come with the vehicle handlers;
// until then the open world only makes itself known through Instance.
void OpenWorldModeManager::Start() { Instance = this; }

void OpenWorldModeManager::UpdateTrashWeight() {}

void OpenWorldModeManager::ResetTrashWeight() {}

dovo::Routine OpenWorldModeManager::DisableWeightText() { co_return; }

dovo::Routine OpenWorldModeManager::DisplayNavigationText() { co_return; }

dovo::Routine OpenWorldModeManager::DisableNavigatingText() { co_return; }

DOVO_REFLECT(OpenWorldModeManager, type) {
    type.Base<dovo::Behaviour>()
        .Static("Instance", &OpenWorldModeManager::Instance)
        .Field("pickupInstantiatePosition", &OpenWorldModeManager::pickupInstantiatePosition)
        .Field("dropoffInstantiatePosition", &OpenWorldModeManager::dropoffInstantiatePosition)
        .Field("trashPickupPoints", &OpenWorldModeManager::trashPickupPoints)
        .Field("weightText", &OpenWorldModeManager::weightText)
        .Field("trashWeightText", &OpenWorldModeManager::trashWeightText)
        .Field("weightIncreaseBar", &OpenWorldModeManager::weightIncreaseBar)
        .Field("trashDropoffPoint", &OpenWorldModeManager::trashDropoffPoint)
        .State("weight", &OpenWorldModeManager::weight)
        .State("weightIncreased", &OpenWorldModeManager::weightIncreased)
        .State("coins", &OpenWorldModeManager::coins)
        .State("coinsCollected", &OpenWorldModeManager::coinsCollected)
        .State("coinsCollectedOnReset", &OpenWorldModeManager::coinsCollectedOnReset)
        .State("Ob", &OpenWorldModeManager::Ob)
        .State("dropoffObj", &OpenWorldModeManager::dropoffObj)
        .Method("UpdateTrashWeight", &OpenWorldModeManager::UpdateTrashWeight)
        .Method("ResetTrashWeight", &OpenWorldModeManager::ResetTrashWeight)
        .Method("DisableWeightText", &OpenWorldModeManager::DisableWeightText)
        .Method("DisplayNavigationText", &OpenWorldModeManager::DisplayNavigationText)
        .Method("DisableNavigatingText", &OpenWorldModeManager::DisableNavigatingText);
}
