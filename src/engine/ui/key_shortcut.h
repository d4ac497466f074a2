#pragma once
// A key for a button: when one of `actions` goes down (engine/input: Escape is Back, Return
// Confirm, P Pause, ...), or with anyKey any key or pad button at all, the Button on the same
// object is clicked just as a tap at its centre would click it: only while such a tap would
// reach it (pressable, shown, nothing of the UI and no overlay over its centre, so never a
// button behind another panel), through the same handlers and the same click sound.
//
//   {"type": "KeyShortcut", "actions": ["Back", "Pause"]}
//   {"type": "KeyShortcut", "anyKey": true}
//
// The UI service presses them at the frame's input step (step 0), once the input has taken the
// frame's actions: at most one button a frame, the top-most (drawn last) of those the keys
// reach, so a key that closes a panel does not also press the button that the panel uncovers.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"

namespace dovo {

class Button;
class World;

class KeyShortcut final : public Behaviour {
    DOVO_COMPONENT(KeyShortcut)

    std::vector<Action> actions;  // pressing any of them clicks the button
    bool anyKey = false;          // any key or pad button clicks it ("press any key")

    /// Whether this frame's input asks for this shortcut.
    bool IsPressedBy(const Input& input) const;
};

/// Clicks the button of the shortcut that this frame's keys reach, if any (rules above); the
/// UI service's step 0. Returns the button clicked (valid to the end of the frame), or null.
Button* PressKeyShortcuts(World& world);

}  // namespace dovo
