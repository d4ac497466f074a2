/*
 * SelectedVehicleIndex ties the showroom together: the vehicle, its panel and its price are all
 * looked up with it, and the arrows and the purchase act on it. An arrow click hides the old
 * entry, moves the index and shows the new one, in that order. The progress store holds what
 * outlasts the scene: coins, ownership by vehicle name and the selected index. ShowVehicle reads
 * ownership afresh on each call, so a purchase only has to write the store and call it again to
 * change the buttons.
 */
#include "menu/vehicle_selection.h"

#include <cstdint>
#include <string>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/store/prefs.h"
#include "menu/coins_manager.h"
#include "menu/menu_panels.h"
#include "state/coin_balance.h"
#include "state/progress_keys.h"

namespace game {
namespace {

constexpr float kNotificationSeconds = 3;

// Null for an index below zero or past the end. The index can come from the store and the lists
// can differ in length, so a short specsPanel or VehiclesPrices gives a missing entry instead of a
// read outside the vector.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace

void VehicleSelection::Start() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    // Written back as read, so that the key exists from the first visit on.
    prefs.SetInt(keys::Coins, prefs.GetInt(keys::Coins));
    SetData();
}

// The order matters: all vehicles are hidden before one is shown, and the first is marked owned
// before ShowVehicle checks ownership. With an empty store the index reads 0, vehicle 0 already
// counts as owned, and Next is offered at once.
void VehicleSelection::SetData() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    for (const auto& vehicle : Vehicles) Show(vehicle, false);
    if (const dovo::GameObject* first = VehicleAt(0))
        prefs.SetInt(keys::VehicleOwned(first->name()), 1);
    SelectedVehicleIndex = prefs.GetInt(keys::SelectedVehicle, 0);
    ShowVehicle();
}

// Callers check for null in either case: an index outside Vehicles, or an entry whose Ref yields
// no object.
dovo::GameObject* VehicleSelection::VehicleAt(int index) const {
    const auto* vehicle = At(Vehicles, index);
    return vehicle ? vehicle->Get() : nullptr;
}

// Ownership hangs on the object's name, not its index: a vehicle named "Truck" is owned when
// "TruckIsLocked" holds exactly 1, and an absent key reads as 0. Renaming the scene object
// therefore loses the purchase, while reordering Vehicles keeps it.
bool VehicleSelection::IsOwned(const dovo::GameObject& vehicle) const {
    return dovo::Prefs::Of(world()).GetInt(keys::VehicleOwned(vehicle.name()), 0) == 1;
}

void VehicleSelection::ShowVehicle() {
    dovo::GameObject* vehicle = VehicleAt(SelectedVehicleIndex);
    // Leaves the buttons and the stored selection as they were; an arrow click can still bring the
    // index back into range.
    if (!vehicle) {
        dovo::LogError("VehicleSelection: vehicle " + std::to_string(SelectedVehicleIndex) +
                       " is not in Vehicles (there are " + std::to_string(Vehicles.size()) + ")");
        return;
    }
    vehicle->SetActive(true);
    if (const auto* panel = At(specsPanel, SelectedVehicleIndex)) Show(*panel, true);
    if (IsOwned(*vehicle)) {
        Show(NextButton, true);
        Show(BuyButton, false);
        // Reached for owned vehicles only, so browsing past a locked one leaves the last owned
        // vehicle on display as the stored selection.
        dovo::Prefs::Of(world()).SetInt(keys::SelectedVehicle, SelectedVehicleIndex);
        return;
    }
    Show(NextButton, false);
    Show(BuyButton, true);
    // A missing price clears the label, so the figure of the vehicle shown before does not linger.
    const int* price = At(VehiclesPrices, SelectedVehicleIndex);
    SetText(VehiclePrice, price ? std::to_string(*price) : std::string());
}

// Works on the current index, so it has to run before UpdateVehicleIndex; afterwards it would hide
// the wrong entry and leave the old one visible.
void VehicleSelection::HideVehicle() {
    if (const auto* vehicle = At(Vehicles, SelectedVehicleIndex)) Show(*vehicle, false);
    if (const auto* panel = At(specsPanel, SelectedVehicleIndex)) Show(*panel, false);
}

void VehicleSelection::OnLeftArrowButtonClicked() {
    HideVehicle();
    UpdateVehicleIndex(-1);
    ShowVehicle();
}

void VehicleSelection::OnRightArrowButtonClicked() {
    HideVehicle();
    UpdateVehicleIndex(1);
    ShowVehicle();
}

// The remainder of a negative number is negative or zero in C++, hence the added count: with 3
// vehicles, stepping left from 0 gives -1, then 2. A stored 7 stepped right gives 8, then 2. The
// sum is taken in long long so that an index near the end of int cannot overflow, and an empty
// list returns before the division by zero.
void VehicleSelection::UpdateVehicleIndex(int value) {
    const int count = static_cast<int>(Vehicles.size());
    if (count == 0) return;
    // Wraps for any step and any start, also a stored index outside the list.
    SelectedVehicleIndex = static_cast<int>(
        ((static_cast<long long>(SelectedVehicleIndex) + value) % count + count) % count);
}

void VehicleSelection::OnBuyVehicleButtonClicked() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    const dovo::GameObject* vehicle = VehicleAt(SelectedVehicleIndex);
    // A repeated click after the purchase stops here, so the price is not charged twice.
    if (!vehicle || IsOwned(*vehicle)) return;
    const int* price = At(VehiclesPrices, SelectedVehicleIndex);
    if (!price) {
        dovo::LogError("VehicleSelection: vehicle " + std::to_string(SelectedVehicleIndex) +
                       " has no price in VehiclesPrices; it cannot be bought");
        return;
    }
    // With a price of 500, a balance of 499 gets the notice, while 500 buys the vehicle and leaves
    // 0.
    if (prefs.GetInt(keys::Coins) < *price) {
        ShowNotification(LessCoinsNotification);
        return;
    }
    prefs.SetInt(keys::SelectedVehicle, SelectedVehicleIndex);
    prefs.SetInt(keys::VehicleOwned(vehicle->name()), 1);
    // The price is widened before it is negated, because the lowest int has no positive
    // counterpart in 32 bits.
    const int balance = AddCoins(prefs.GetInt(keys::Coins), -std::int64_t{*price});
    prefs.SetInt(keys::Coins, balance);
    ShowCoinBalance(balance, "VehicleSelection");
    ShowNotification(NewVehicleUnlockedMsg);
    // Ownership is stored by now, so this call swaps Buy for Next.
    ShowVehicle();
    // Like a level's reward, a purchase is durable once it is made: the coins spent and the
    // vehicle owned survive a kill together.
    prefs.Flush();
}

// Each notice schedules its own hide: with notices at 0 s and 2 s, the hide at 3 s clears both,
// and the one at 5 s repeats it.
void VehicleSelection::ShowNotification(const dovo::Ref<dovo::GameObject>& msg) {
    Show(PopUpPanel, true);
    AdsManager::Instance().ShowBanner_Admob(kPanelBanner);
    Show(msg, true);
    // Not cancelled by a later notice: the first hide removes every notice at once.
    Invoke("HideNotifications", kNotificationSeconds);
}

void VehicleSelection::HideNotifications() {
    Show(PopUpPanel, false);
    Show(NewVehicleUnlockedMsg, false);
    Show(LessCoinsNotification, false);
}

DOVO_REFLECT(VehicleSelection, type) {
    using M = VehicleSelection;
    // HideNotifications has to stay registered under this name, since ShowNotification schedules
    // it by string. SelectedVehicleIndex is listed as state, apart from the scene fields, because
    // SetData overwrites it from the store.
    type.Base<dovo::Behaviour>()
        .Field("Vehicles", &M::Vehicles)
        .Field("specsPanel", &M::specsPanel)
        .Field("VehiclesPrices", &M::VehiclesPrices)
        .Field("VehiclePrice", &M::VehiclePrice)
        .Field("BuyButton", &M::BuyButton)
        .Field("NextButton", &M::NextButton)
        .Field("PopUpPanel", &M::PopUpPanel)
        .Field("LessCoinsNotification", &M::LessCoinsNotification)
        .Field("NewVehicleUnlockedMsg", &M::NewVehicleUnlockedMsg)
        .State("SelectedVehicleIndex", &M::SelectedVehicleIndex)
        .Method("SetData", &M::SetData)
        .Method("ShowVehicle", &M::ShowVehicle)
        .Method("HideVehicle", &M::HideVehicle)
        .Method("OnLeftArrowButtonClicked", &M::OnLeftArrowButtonClicked)
        .Method("OnRightArrowButtonClicked", &M::OnRightArrowButtonClicked)
        .Method("UpdateVehicleIndex", &M::UpdateVehicleIndex)
        .Method("OnBuyVehicleButtonClicked", &M::OnBuyVehicleButtonClicked)
        .Method("HideNotifications", &M::HideNotifications);
}

}  // namespace game
