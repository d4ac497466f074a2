#pragma once
// A cover that takes the input from the game while it is shown: the notice before an ad, say.
// While its object is active in the hierarchy no key, pad button or touch reaches anything
// (engine/input/input.h: the input reads as nothing, and what goes down under it stays unheard
// until let go), and the window gives no pointer to anything but the ad stand-in's card.
//
//   {"type": "InputCover"}
//
// Nothing of it is drawn: the object's own images show the player what covers the game.
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace dovo {

class World;

class InputCover final : public Behaviour {
    DOVO_COMPONENT(InputCover)
};

/// Whether an enabled InputCover is active in `world`'s hierarchy: a cover test of the input
/// step (Input::AddCover).
bool InputCoverShown(World& world);

}  // namespace dovo
