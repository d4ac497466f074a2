#pragma once
// A choice among buttons, the way every menu of the game shows one: the chosen button cannot
// be pressed again and its first child (a highlight) is shown; every other button can be
// pressed and its highlight is hidden. Buttons the scene left unset are skipped.
#include <initializer_list>

#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace game {

/// Marks `chosen` as the choice among `buttons` (`chosen` may be absent: nothing is chosen).
void ShowChoice(const dovo::Ref<dovo::Button>& chosen,
                std::initializer_list<dovo::Ref<dovo::Button>> buttons);

}  // namespace game
