/*
 * Closes the chooser and restores normal speed through one method, SetMobileController, which
 * Start and the scheme buttons share.
 */
#include "menu/change_control.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "menu/control_scheme.h"

namespace game {

void ChangeControl::Start() { SetMobileController(StoredControlScheme(world())); }

void ChangeControl::SetMobileController(int index) {
    // Ordered by scheme value, 0 to 3, unlike the fields in the class. The result is ignored: the
    // chooser closes even when the index is refused.
    ChooseControlScheme(world(), index, {ArrowB, TiltB, SteeringB, JoyStickB});
    gameObject().SetActive(false);
    world().time().timeScale = 1;
}

void ChangeControl::OnCrossClick() { gameObject().SetActive(false); }

void ChangeControl::Open() {
    gameObject().SetActive(true);
    world().time().timeScale = 0;
}

DOVO_REFLECT(ChangeControl, type) {
    using C = ChangeControl;
    type.Base<dovo::Behaviour>()
        .Field("TiltB", &C::TiltB)
        .Field("SteeringB", &C::SteeringB)
        .Field("ArrowB", &C::ArrowB)
        .Field("JoyStickB", &C::JoyStickB)
        .Method("SetMobileController", &C::SetMobileController)
        .Method("OnCrossClick", &C::OnCrossClick)
        .Method("Open", &C::Open);
}

}  // namespace game
