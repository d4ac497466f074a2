#pragma once
// The way from the menu into the gameplay scene, shared by the mode panel (open world) and the
// level grid: 5 s of real time, an interstitial (waiting until the ad manager lets the caller
// move on), 3 s of real time, banner 1 hidden, then "DovovOzuzuGameplay" loads. The loading
// cover the caller showed stays until the new scene replaces the menu; nothing cancels it.
#include "engine/core/routine.h"
#include "engine/core/world.h"

namespace game {

/// The routine, on the scenes of `world`, which outlives it (the routine ends with its host).
dovo::Routine LoadGameplayAfterAd(dovo::World& world);

}  // namespace game
