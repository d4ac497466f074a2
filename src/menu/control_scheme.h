#pragma once
// The control-scheme choice that the settings panel and the in-game chooser share. The scheme
// is the vehicle package's (it draws and reads the on-screen controls in every scene for the
// rest of the run); the store keeps it in "Control" so that both restore it when they start.
#include <array>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"

namespace game {

/// The four scheme buttons indexed by scheme value: arrows, tilt, steering wheel, joystick.
using SchemeButtons = std::array<dovo::Ref<dovo::Button>, 4>;

/// For a scheme 0..3: tells the vehicle package of `world`, shows the choice on `buttons` and
/// writes it to "Control"; returns true. Any other value changes nothing and returns false.
bool ChooseControlScheme(dovo::World& world, int index, const SchemeButtons& buttons);

/// The scheme stored in the store of `world`, "Control" written as 0 first when the key is
/// absent.
int StoredControlScheme(const dovo::World& world);

}  // namespace game
