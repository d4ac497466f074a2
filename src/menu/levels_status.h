#pragma once
// The level grid: each level button shows locked, unlocked or completed from the progress
// store, the first level not yet completed is marked ("Glow") and pre-selected, and Play loads
// the gameplay scene with whatever "SelectedLevel" holds. Level n is entry n-1 of Levels;
// each entry's object name forms its "IsLock" / "IsCompleted" keys, which the gameplay scene
// writes under the same names. Each button has the direct children "Lock", "Completed" and
// "Glow"; the last two start hidden in the scene.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace game {

class LevelsStatus : public dovo::Behaviour {
    DOVO_COMPONENT(LevelsStatus)

    // Scene data.
    std::vector<dovo::Ref<dovo::GameObject>> Levels;

private:
    int MaxLevelUnlockedIndex = 0;  // first level not completed; Levels.size() when all are

public:
    /// Sets the grid up from the store: level 1 unlocked, locks, badges, the default level.
    void SetLevelsStatus();
    /// Finds the first level not completed, marks it and stores it as "SelectedLevel".
    void GetMaxLevelCompletedIndex();
    /// Unlocks every level and sets the grid up again (no control of the game's own calls it).
    void UnlockAllLevels();
    /// A level button: stores `level` (1-based) and moves the mark onto it.
    void OnLevelButtonClick(int level);
    /// Play: the loading panel over the grid, banner 1, and the way into the gameplay scene.
    void PlayLevel();
    /// The way into the gameplay scene (see gameplay_loading.h).
    dovo::Routine LoadNextScene();

protected:
    void Start() override;
};

}  // namespace game
