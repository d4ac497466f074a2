#include "gameplay/dovov_ozuzu_control.h"

#include "engine/core/reflect.h"
#include "gameplay/dovov_ozuzu_game_manager.h"

dovo::Ref<DovovOzuzuControl> DovovOzuzuControl::Instance;

void DovovOzuzuControl::Start() { Instance = this; }

// The trigger handling and the two timed sequences come with the vehicle handlers; until then
// a press of the pick-up or drop button only opens the door or starts the tank's motion.
dovo::Routine DovovOzuzuControl::RotateBasketHolder() { co_return; }

dovo::Routine DovovOzuzuControl::OpenDoor() { co_return; }

void DovovOzuzuControl::DisableTruckFullText() {
    DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get();
    if (manager && manager->truckIsFullText) manager->truckIsFullText->SetActive(false);
}

DOVO_REFLECT(DovovOzuzuControl, type) {
    type.Base<dovo::Behaviour>()
        .Static("Instance", &DovovOzuzuControl::Instance)
        .Field("trashBasketHolder", &DovovOzuzuControl::trashBasketHolder)
        .Field("garbageSacksToPick", &DovovOzuzuControl::garbageSacksToPick)
        .Field("garbageSacksToDrop", &DovovOzuzuControl::garbageSacksToDrop)
        .Field("instantiatePosition", &DovovOzuzuControl::instantiatePosition)
        .Field("garbagePosition", &DovovOzuzuControl::garbagePosition)
        .Field("trashBasketPicked", &DovovOzuzuControl::trashBasketPicked)
        .Field("trashPickupCamera", &DovovOzuzuControl::trashPickupCamera)
        .Field("trashDropoffCamera", &DovovOzuzuControl::trashDropoffCamera)
        .Field("tank", &DovovOzuzuControl::tank)
        .Field("door", &DovovOzuzuControl::door)
        .Method("DisableTruckFullText", &DovovOzuzuControl::DisableTruckFullText)
        .Method("RotateBasketHolder", &DovovOzuzuControl::RotateBasketHolder)
        .Method("OpenDoor", &DovovOzuzuControl::OpenDoor);
}
