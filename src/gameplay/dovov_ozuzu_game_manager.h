#pragma once
// The manager of the gameplay scene. When the scene wakes it reads the player's mode, level and
// vehicle from the progress store and sets up either the chosen level (its description revealed
// letter by letter until the player's OK) or the open world. From then on it owns the scene's
// panels and buttons: pickup and drop (which start the vehicle's trash sequences, run on this
// component), pause, resume, retry, home and next, and the end of a level's ending cutscene.
// Its second half is the level outcome (level_outcome.cpp): the garbage-collection panel, the
// level-complete panel that pays the level's coins, unlocks the next level and flushes the
// store, the fail panel and the double-coins reward.
//
// Every other component of the scene reaches it through Instance. Main thread only.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/text.h"
#include "state/trash_vehicle_roster.h"

namespace game {

class DovovOzuzuGameManager : public dovo::Behaviour, public TrashVehicleRoster {
    DOVO_COMPONENT(DovovOzuzuGameManager)

    /// The manager of the running gameplay scene; set first thing when it wakes.
    static dovo::Ref<DovovOzuzuGameManager> Instance;
    /// The banner slot shown while a gameplay panel is up.
    static constexpr int kPanelsBanner = 1;

    // Scene data.
    std::vector<dovo::Ref<dovo::GameObject>> levels;  // level n at entry n-1; names = level keys
    std::vector<dovo::Ref<dovo::GameObject>> trashVehicles;  // by "SelectedVehicle"
    dovo::Ref<dovo::GameObject> openWorldMode;
    dovo::Ref<dovo::GameObject> trashVehicleCamera;  // carries the ChaseCamera
    dovo::Ref<dovo::GameObject> playPanel;
    dovo::Ref<dovo::GameObject> miniMap;
    dovo::Ref<dovo::GameObject> dashBoard;
    dovo::Ref<dovo::GameObject> pickupTrashButton;
    dovo::Ref<dovo::GameObject> dropTrashButton;
    dovo::Ref<dovo::GameObject> changeCameraButton;
    dovo::Ref<dovo::GameObject> controllerButtons;
    dovo::Ref<dovo::GameObject> levelCompletePanel;
    dovo::Ref<dovo::GameObject> levelFailPanel;
    dovo::Ref<dovo::GameObject> levelPausePanel;
    dovo::Ref<dovo::GameObject> garbageCollectionPanel;
    dovo::Ref<dovo::GameObject> timeBar;
    dovo::Ref<dovo::GameObject> statusBar;
    dovo::Ref<dovo::GameObject> weightBar;
    dovo::Ref<dovo::GameObject> truckIsFullText;
    dovo::Ref<dovo::GameObject> navigatingText;
    dovo::Ref<dovo::GameObject> levelDescriptionPanel;
    dovo::Ref<dovo::Text> garbageCollectionText;
    dovo::Ref<dovo::Text> coinsText;
    dovo::Ref<dovo::Text> totalCoinsText;
    dovo::Ref<dovo::GameObject> nextButton;
    dovo::Ref<dovo::GameObject> doubleCoinsButton;
    dovo::Ref<dovo::AudioSource> trashFallingSound;
    dovo::Ref<dovo::AudioSource> levelCompleteSound;
    dovo::Ref<dovo::AudioSource> levelFailSound;
    /// The selected vehicle's "All Audio Sources" child once a vehicle is shown; until then
    /// whatever the scene gives.
    dovo::Ref<dovo::GameObject> engineSound;

private:
    // Run-time state. Every field keeps its place in one order, scene data and run-time state
    // interleaved: the order they are registered in, which --dump-registry lists.
    int selectedLevel = 0;    // from "SelectedLevel"
    int currentMode = 0;      // from "CurrentMode": 1 levels, 2 open world
    int NextLevelIndex = 0;   // the stored level number at completion
    int selectedVehicle = 0;  // from "SelectedVehicle"
    int totalCoins = 0;       // the balance shown on the complete panel
    int levelCoins = 0;       // 300 x level number

public:
    dovo::Ref<dovo::GameObject> OkButton;  // hidden until the description is fully shown
    dovo::Ref<dovo::Text> descriptionText;

private:
    std::string LevelStr;  // the level's whole description
    std::string Str2;      // the part shown so far
    int StringLength = 0;  // 16-bit units of LevelStr shown so far

public:
    /// Sets up the level or the open world for currentMode.
    void SetMode();
    /// Shows the level object of selectedLevel.
    void SetLevels();
    /// One step of the typewriter reveal of LevelStr; schedules the next by name.
    void ShowLevelsDescription();
    void ShowOKButton();
    /// The description panel's OK: starts the countdown and shows the vehicle (level mode).
    void OK();
    /// The ending cutscene's end: driving and the countdown go on.
    void AfterEndingCutscene();
    /// The pick-up and drop buttons: start the vehicle's sequence, run on this component.
    void PickupTrash();
    void DropTrash();

    /// The pause button: stops the game at once and starts CGLoadAd. A press while the pause
    /// is on its way or up changes nothing.
    void LevelPause();
    /// Interstitial, then (once the ad manager lets the caller move on and 1 s of real time
    /// later) the pause panel, banner 1 and time scale 0.
    dovo::Routine CGLoadAd();
    /// Hides the pause panel and gives back the time scale of the panel under it (0 behind the
    /// garbage-collection and complete panels, 0.001 behind the fail panel, else 1).
    void ResumeGame();
    /// Loads the active scene again: the same level afresh.
    void RetryLevel();
    /// Loads the main menu.
    void Home();
    /// Stores the next level number and loads the gameplay scene.
    void NextLevel();

    // ----- the level outcome (level_outcome.cpp) -----

    /// A won level: interstitial, banner 1, time stopped, and 2 s of real time later the
    /// garbage-collection panel with the level's text. Runs on whoever starts it; does nothing
    /// once the level has failed.
    dovo::Routine GarbageCollectionStatus();
    /// The garbage-collection panel's button: starts LevelComplete.
    void Done();
    /// Banner 1, time stopped, and 2 s of real time later the complete panel: pays
    /// 300 x level number, then SaveGameStatus.
    dovo::Routine LevelComplete();
    /// Unlocks the next level (marking this one completed when that unlock is new), hides Next
    /// after the last level, and flushes the progress store.
    void SaveGameStatus();
    /// A lost level: 2 s of real time later the fail panel, time scale 0.001, interstitial and
    /// banner 1. Writes nothing. Runs on whoever starts it; does nothing once the level is won.
    dovo::Routine LevelFail();
    /// The double-coins button: a rewarded ad whose reward is DoubleCoins.
    void ShowAdForCoins();
    /// Doubles the balance shown on the complete panel and stores it (not flushed).
    void DoubleCoins();

    // ----- the vehicle -----

    /// The vehicle of selectedVehicle, or null (unset, destroyed or out of the list).
    dovo::GameObject* SelectedVehicleObject() const;
    /// The transform of entry `index` of trashVehicles (the radar's lookup).
    dovo::Transform* TrashVehicleTransform(int index) const override;

protected:
    void Awake() override;

private:
    dovo::GameObject* VehicleObject(int index) const;
    void ShowSelectedVehicle();
    void ApplyCameraSettings();

    // The level outcome's own (level_outcome.cpp).
    enum class LevelOutcome { Open, Won, Lost };
    /// Settles the level's outcome and stops its countdown; false when it was settled already.
    bool DecideOutcome(LevelOutcome outcome);
    /// Sets the time scale and remembers it as the one the game runs at once the pause panel
    /// is gone.
    void SetPlayTimeScale(double scale);
    /// Makes DoubleCoins the ad manager's reward for a rewarded ad paid in this scene.
    void ListenForDoubleCoins();
    LevelOutcome levelOutcome = LevelOutcome::Open;
    double playTimeScale = 1;  // the time scale under the panel on top, without the pause

    bool isPaused = false;  // from the pause press until ResumeGame
};

}  // namespace game
