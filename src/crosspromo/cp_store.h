#pragma once
// The one stored switch of cross-promotion: the stored "IsAdRemoved" (absent reads "No").
#include "engine/store/store.h"

namespace game {

/// True while "IsAdRemoved" in the store of `world` is exactly "No" (or absent); anything else,
/// in any letter case or empty, switches the catalogue and both views off.
inline bool CrossPromotionIsOn(const dovo::World& world) {
    const dovo::Store* store = dovo::Store::Find(world);
    return (store ? store->GetString("IsAdRemoved", "No") : std::string("No")) == "No";
}

}  // namespace game
