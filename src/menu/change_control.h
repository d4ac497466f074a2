#pragma once
// The control-scheme chooser: a popup with the four scheme buttons of the settings panel,
// opened in the middle of play (the game stops while it is open). A choice sets the scheme as the settings panel does, closes the
// chooser and lets the game run again at normal speed; the close button only closes it.
//
// When it starts it restores the stored scheme, which closes it: a chooser that is active when
// its scene starts applies the stored scheme then and stays hidden until it is opened.
// Main thread only.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"

namespace game {

class ChangeControl : public dovo::Behaviour {
    DOVO_COMPONENT(ChangeControl)

    // Scene data.
    dovo::Ref<dovo::Button> TiltB;      // scheme 1
    dovo::Ref<dovo::Button> SteeringB;  // scheme 2
    dovo::Ref<dovo::Button> ArrowB;     // scheme 0
    dovo::Ref<dovo::Button> JoyStickB;  // scheme 3

    /// A scheme button (0 arrows, 1 tilt, 2 steering wheel, 3 joystick): the scheme is set and
    /// stored as in the settings panel. Whatever the value, the chooser closes and the time
    /// scale goes back to 1.
    void SetMobileController(int index);
    /// The close button: hides the chooser; the scheme and the time scale stay as they are.
    void OnCrossClick();
    /// Opens the chooser in the middle of play: shows it and stops the game (time scale 0)
    /// until a scheme is chosen.
    void Open();

protected:
    void Start() override;
};

}  // namespace game
