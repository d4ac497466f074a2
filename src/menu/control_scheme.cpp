/*
 * Applies a scheme in a fixed order, vehicle package, buttons, then store, and reads the stored
 * one back.
 */
#include "menu/control_scheme.h"

#include "engine/store/prefs.h"
#include "engine/vehicle/vehicle_input.h"
#include "menu/choice_buttons.h"
#include "state/progress_keys.h"

namespace game {

bool ChooseControlScheme(dovo::World& world, int index, const SchemeButtons& buttons) {
    // The package refuses what is not a scheme; then nothing else changes either.
    if (!dovo::VehicleInput::Of(world).SetControlScheme(index)) return false;
    // The package has accepted the index, so it is a valid position in the array: 2 marks the
    // steering wheel and frees the other three.
    ShowChoice(buttons[static_cast<std::size_t>(index)],
               {buttons[0], buttons[1], buttons[2], buttons[3]});
    dovo::Prefs::Of(world).SetInt(keys::Control, index);
    return true;
}

int StoredControlScheme(const dovo::World& world) {
    const dovo::Prefs prefs = dovo::Prefs::Of(world);
    if (!prefs.HasKey(keys::Control)) prefs.SetInt(keys::Control, 0);
    return prefs.GetInt(keys::Control);
}

}  // namespace game
