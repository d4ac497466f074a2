#pragma once
// The mode panel: the two mode buttons store "CurrentMode" (1 levels, 2 open world) and Play
// acts on the stored mode, so the last pick of an earlier run still counts. Level mode opens
// the level grid; open world covers the panel with the loading panel and loads the gameplay
// scene. It keeps no state of its own.
#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace game {

class DovovOzuzuModeSelection : public dovo::Behaviour {
    DOVO_COMPONENT(DovovOzuzuModeSelection)

    /// A mode button: stores `mode` as "CurrentMode".
    void PlayMode(int mode);
    /// Play: the level grid (mode 1), the gameplay scene (mode 2), or nothing.
    void OnPlayButtonClicked();
    /// Called by name 4 s after the grid opened: its content animator stops.
    void DisableLevelSelectionContentAnimator();
    /// The way into the gameplay scene (see gameplay_loading.h).
    dovo::Routine LoadGamePlayScene();
};

}  // namespace game
