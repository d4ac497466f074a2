#include "gameplay/trash_rickshaw_control.h"

#include "engine/core/reflect.h"
#include "gameplay/dovov_ozuzu_game_manager.h"

dovo::Ref<TrashRickshawControl> TrashRickshawControl::Instance;

void TrashRickshawControl::Start() { Instance = this; }

// The trigger handling and the two timed sequences come with the vehicle handlers.
dovo::Routine TrashRickshawControl::PickupTrash() { co_return; }

dovo::Routine TrashRickshawControl::DropoffTrash() { co_return; }

void TrashRickshawControl::DisableTruckFullText() {
    DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get();
    if (manager && manager->truckIsFullText) manager->truckIsFullText->SetActive(false);
}

DOVO_REFLECT(TrashRickshawControl, type) {
    type.Base<dovo::Behaviour>()
        .Static("Instance", &TrashRickshawControl::Instance)
        .Field("garbageSacksToPick", &TrashRickshawControl::garbageSacksToPick)
        .Field("garbageSacksToDrop", &TrashRickshawControl::garbageSacksToDrop)
        .Field("instantiatePosition", &TrashRickshawControl::instantiatePosition)
        .Field("garbagePosition", &TrashRickshawControl::garbagePosition)
        .Field("trashBasket", &TrashRickshawControl::trashBasket)
        .Field("trashBasketHolder", &TrashRickshawControl::trashBasketHolder)
        .Field("garbageContainer", &TrashRickshawControl::garbageContainer)
        .Field("trashPickingCamera", &TrashRickshawControl::trashPickingCamera)
        .Field("trashDroppingCamera", &TrashRickshawControl::trashDroppingCamera)
        .Field("rickshawBackDoor", &TrashRickshawControl::rickshawBackDoor)
        .Method("DisableTruckFullText", &TrashRickshawControl::DisableTruckFullText)
        .Method("PickupTrash", &TrashRickshawControl::PickupTrash)
        .Method("DropoffTrash", &TrashRickshawControl::DropoffTrash);
}
