#include "menu/control_scheme.h"

#include "engine/store/prefs.h"
#include "engine/vehicle/vehicle_input.h"
#include "menu/choice_buttons.h"
#include "state/progress_keys.h"

namespace game {

bool ChooseControlScheme(int index, const SchemeButtons& buttons) {
    // The package refuses what is not a scheme; then nothing else changes either.
    if (!dovo::VehicleInput::Get().SetControlScheme(index)) return false;
    ShowChoice(buttons[static_cast<std::size_t>(index)],
               {buttons[0], buttons[1], buttons[2], buttons[3]});
    dovo::Prefs::SetInt(keys::Control, index);
    return true;
}

int StoredControlScheme() {
    if (!dovo::Prefs::HasKey(keys::Control)) dovo::Prefs::SetInt(keys::Control, 0);
    return dovo::Prefs::GetInt(keys::Control);
}

}  // namespace game
