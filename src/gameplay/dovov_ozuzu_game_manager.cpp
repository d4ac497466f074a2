/*
 * Runs the gameplay scene's flow, from the saved choice of mode, level and vehicle to the panels
 * and buttons the player sees. Awake reads the choice and SetMode lays out the scene: level mode
 * types out a description and waits for OK before the vehicle appears, while the open world shows
 * the vehicle at once. The pickup and drop buttons hand over to the present TrashHandler. Pausing,
 * retrying and moving on share the world's time scale and the saved preferences, which carry the
 * choice over a scene load.
 */
#include "gameplay/dovov_ozuzu_game_manager.h"

#include <cstdint>

#include "ads/ads_manager.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/prefs.h"
#include "engine/ui/utf16_units.h"
#include "engine/vehicle/chase_camera.h"
#include "engine/vehicle/vehicle_controller.h"
#include "gameplay/scene_steps.h"
#include "gameplay/trash_handler.h"
#include "gameplay/trash_vehicle_level_handler.h"
#include "state/progress_keys.h"
#include "state/run_flags.h"

namespace game {

dovo::Ref<DovovOzuzuGameManager> DovovOzuzuGameManager::Instance;

namespace {

constexpr const char* kMainMenuScene = "DovovOzuzuMainMenu";
constexpr const char* kGameplayScene = "DovovOzuzuGameplay";
// Name of the vehicle's direct child that holds its sounds; ShowSelectedVehicle looks it up by
// this exact text.
constexpr const char* kVehicleSounds = "All Audio Sources";

// Chase-camera values per vehicle index; other indices keep the scene's values.
struct CameraSetting {
    float distance;
    float height;
    // When false, pitch is ignored and the camera keeps the pitch it has, so the zeros in the
    // table are not applied.
    bool setPitch;
    float pitch;
};
// The position in the table is the vehicle index, so the order matters. Index 2, for example, gets
// distance 14.52, height 4.57 and pitch 16.1.
constexpr CameraSetting kCameraSettings[] = {
    {20, 3.72f, false, 0},
    {11.19f, 2.64f, false, 0},
    {14.52f, 4.57f, true, 16.1f},
    {20, 3.72f, false, 0},
};
constexpr float kOrbitSmoothing = 1;
constexpr float kMinOrbitY = -5;
constexpr float kMaxOrbitY = 50;

// Can be null, so callers check the result before using it.
TrashVehicleLevelHandler* LevelHandler() { return TrashVehicleLevelHandler::Instance.Get(); }

}  // namespace

void DovovOzuzuGameManager::Awake() {
    // Placement components of the level woken by SetMode read Instance, so it comes first.
    Instance = this;
    // The time scale may still be 0 from a pause in the scene before, which would leave this one
    // standing still.
    world().time().timeScale = 1;
    game::RunFlags::isFromGamePlay = true;
    ListenForDoubleCoins();

    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    currentMode = prefs.GetInt(keys::CurrentMode);
    selectedLevel = prefs.GetInt(keys::SelectedLevel);
    selectedVehicle = prefs.GetInt(keys::SelectedVehicle);

    SetMode();
    // Has to follow SetMode, which both shows the panel and fills LevelStr. The typing starts only
    // if the panel is really visible, parents included.
    if (levelDescriptionPanel && levelDescriptionPanel->activeInHierarchy())
        ShowLevelsDescription();
}

// Lays out the scene for currentMode. A value that is neither of the two modes changes nothing.
void DovovOzuzuGameManager::SetMode() {
    if (currentMode == keys::LevelMode) {
        SetLevels();
        Show(timeBar, true);
        Show(statusBar, true);
        Show(levelDescriptionPanel, true);
        Show(miniMap, false);
        // Levels count from 1 and the list from 0, so level 1 is levels[0]. A number outside the
        // list leaves level null and LevelStr as it was.
        const bool known = selectedLevel >= 1 && selectedLevel <= static_cast<int>(levels.size());
        const dovo::GameObject* level =
            known ? levels[static_cast<std::size_t>(selectedLevel - 1)].Get() : nullptr;
        if (const auto* handler = level ? level->GetComponent<TrashVehicleLevelHandler>() : nullptr)
            LevelStr = handler->levelDescription;
        // Hidden until the player has read the description; OK shows it again.
        Show(playPanel, false);
    } else if (currentMode == keys::OpenWorldMode) {
        Show(openWorldMode, true);
        Show(playPanel, true);
        Show(miniMap, true);
        ShowSelectedVehicle();
        Show(weightBar, true);
    }
}

void DovovOzuzuGameManager::SetLevels() {
    // The same range as in SetMode, 1 to the number of levels. With an empty list every number is
    // refused, and a refused number is logged and activates no level.
    if (selectedLevel < 1 || selectedLevel > static_cast<int>(levels.size())) {
        dovo::LogError("DovovOzuzuGameManager: SelectedLevel " + std::to_string(selectedLevel) +
                       " names no level (there are " + std::to_string(levels.size()) + ")");
        return;
    }
    Show(levels[static_cast<std::size_t>(selectedLevel - 1)], true);
}

// Types the description one UTF-16 unit per call, scheduling itself again by name every 0.05 s;
// StringLength and Str2 carry the progress between calls. For 40 units, calls 1 to 40 each add one
// and call 41, about 2 s after the first, finds nothing left and schedules the OK button for a
// second later. An empty description goes straight to the button.
void DovovOzuzuGameManager::ShowLevelsDescription() {
    if (StringLength < dovo::Utf16Length(LevelStr)) {
        ++StringLength;
        Str2 = dovo::Utf16Prefix(LevelStr, StringLength);
        Invoke("ShowLevelsDescription", 0.05f);
    } else {
        Invoke("ShowOKButton", 1);
    }
    SetText(descriptionText, Str2);
}

void DovovOzuzuGameManager::ShowOKButton() { Show(OkButton, true); }

// Starts the level once its description is read: the timer starts and the vehicle appears. In the
// open world the vehicle is already out, so only the play panel is shown.
void DovovOzuzuGameManager::OK() {
    if (currentMode == keys::LevelMode) {
        Show(levelDescriptionPanel, false);
        AdsManager::Instance().HideBanner_Admob(kPanelsBanner);
        TrashVehicleLevelHandler* handler = LevelHandler();
        if (handler) handler->isStartTimer = true;
        if (selectedLevel == 4 || selectedLevel == 9 || selectedLevel == 15) Show(statusBar, false);
        // A level that opens with a cutscene doesn't get its vehicle, camera values or engine
        // sound here.
        if (handler && handler->isStartCutscene)
            Show(engineSound, false);
        else
            ShowSelectedVehicle();
    }
    Show(playPanel, true);
}

// Gives play back after the cutscene: camera, panel and level objects return, the cutscene object
// goes, and the timer flag is set again.
void DovovOzuzuGameManager::AfterEndingCutscene() {
    Show(trashVehicleCamera, true);
    Show(playPanel, true);
    if (TrashVehicleLevelHandler* handler = LevelHandler()) {
        Show(handler->levelObjects, true);
        Show(handler->endingCutscene, false);
        handler->isStartTimer = true;
    }
    // A kinematic body is a frozen vehicle, which can't be driven, so it is released last, once
    // the scene around it is back.
    if (dovo::GameObject* vehicle = SelectedVehicleObject())
        if (auto* body = vehicle->GetComponent<dovo::Rigidbody>()) body->SetKinematic(false);
}

// The button is hidden before the sequence starts, so a second press can't start another one. The
// handler gets this component because its sequence runs here as a coroutine. With no vehicle
// present only the button goes.
void DovovOzuzuGameManager::PickupTrash() {
    Show(pickupTrashButton, false);
    if (TrashHandler* vehicle = TrashHandler::Present()) vehicle->StartPickup(*this);
}

void DovovOzuzuGameManager::DropTrash() {
    Show(dropTrashButton, false);
    if (TrashHandler* vehicle = TrashHandler::Present()) vehicle->StartDropoff(*this);
}

void DovovOzuzuGameManager::LevelPause() {
    // A second press while the pause is on its way would replace the ad on screen.
    if (isPaused) return;
    // Set at the press, not when the panel appears, so that it also covers the wait for the ad.
    // ResumeGame clears it.
    isPaused = true;
    // The game stands still from the press: the countdown must not run out behind the ad.
    world().time().timeScale = 0;
    StartCoroutine(CGLoadAd());
}

// Second half of a pause: shows the ad, waits until the ads manager lets the game move on, and
// brings up the pause panel and banner one real second later.
dovo::Routine DovovOzuzuGameManager::CGLoadAd() {
    AdsManager::Instance().ShowInterstitial();
    co_await dovo::WaitUntil([] { return AdsManager::Instance().MoveOnAfterAd(); });
    // Real time: the game is already stopped.
    co_await dovo::WaitForSecondsRealtime(1);
    Show(levelPausePanel, true);
    AdsManager::Instance().ShowBanner_Admob(kPanelsBanner);
    // LevelPause has already stopped the game, but the time scale may have been changed during the
    // waits above.
    world().time().timeScale = 0;
}

void DovovOzuzuGameManager::ResumeGame() {
    isPaused = false;
    // A level decided behind the pause panel keeps its own panel's time scale.
    world().time().timeScale = playTimeScale;
    AdsManager::Instance().HideBanner_Admob(kPanelsBanner);
    dovo::AudioSettings::Of(world()).SetPaused(false);
    Show(levelPausePanel, false);
}

// Reloads the scene that is running. Awake then reads the saved level again, which is unchanged,
// so the same level starts over.
void DovovOzuzuGameManager::RetryLevel() {
    world().time().timeScale = 1;
    dovo::AudioSettings::Of(world()).SetPaused(false);
    AdsManager::Instance().HideBanner_Admob(kPanelsBanner);
    if (dovo::SceneManager* scenes = dovo::SceneManager::Find(world()))
        scenes->LoadScene(scenes->activeSceneIndex());
}

void DovovOzuzuGameManager::Home() {
    if (dovo::SceneManager* scenes = dovo::SceneManager::Find(world()))
        scenes->LoadScene(kMainMenuScene);
}

void DovovOzuzuGameManager::NextLevel() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    world().time().timeScale = 1;
    AdsManager::Instance().HideBanner_Admob(kPanelsBanner);
    // Only the saved value is raised, since the Awake of the newly loaded scene reads it from
    // there. The sum is made in 64 bits because adding 1 to 2147483647 would overflow an int;
    // Clamp32 then brings it back into range.
    prefs.SetInt(keys::SelectedLevel, Clamp32(std::int64_t{prefs.GetInt(keys::SelectedLevel)} + 1));
    if (dovo::SceneManager* scenes = dovo::SceneManager::Find(world()))
        scenes->LoadScene(kGameplayScene);
}

// ----- vehicle and camera ----------------------------------------------------------------

dovo::GameObject* DovovOzuzuGameManager::VehicleObject(int index) const {
    // Vehicles count from 0, unlike levels. Callers must expect null, both for an index outside
    // the list and for an entry whose object is gone.
    if (index < 0 || index >= static_cast<int>(trashVehicles.size())) return nullptr;
    return trashVehicles[static_cast<std::size_t>(index)].Get();
}

dovo::GameObject* DovovOzuzuGameManager::SelectedVehicleObject() const {
    return VehicleObject(selectedVehicle);
}

dovo::Transform* DovovOzuzuGameManager::TrashVehicleTransform(int index) const {
    dovo::GameObject* vehicle = VehicleObject(index);
    return vehicle ? &vehicle->transform() : nullptr;
}

// Brings out the chosen vehicle, makes its controller the player's, fits the camera to it and
// finds its engine sound. An index that names no vehicle is logged and leaves everything as it
// was.
void DovovOzuzuGameManager::ShowSelectedVehicle() {
    dovo::GameObject* vehicle = SelectedVehicleObject();
    if (!vehicle) {
        dovo::LogError("DovovOzuzuGameManager: SelectedVehicle " + std::to_string(selectedVehicle) +
                       " names no vehicle (there are " + std::to_string(trashVehicles.size()) +
                       ")");
        return;
    }
    vehicle->SetActive(true);
    if (auto* controller = vehicle->GetComponent<dovo::VehicleController>())
        dovo::VehicleController::SetPlayer(world(), controller);
    ApplyCameraSettings();
    dovo::Transform* sounds = vehicle->transform().Find(kVehicleSounds);
    // Find may return something deeper in the hierarchy, so the parent is compared: only a direct
    // child of the vehicle counts. Otherwise engineSound becomes empty and no longer points at an
    // earlier vehicle's sounds.
    engineSound =
        sounds && sounds->parent() == &vehicle->transform() ? &sounds->gameObject() : nullptr;
    Show(engineSound, true);
}

void DovovOzuzuGameManager::ApplyCameraSettings() {
    // A vehicle beyond the table's end is allowed and keeps the scene's camera values, the orbit
    // limits included.
    if (selectedVehicle < 0 || selectedVehicle >= static_cast<int>(std::size(kCameraSettings)))
        return;
    dovo::ChaseCamera* camera =
        trashVehicleCamera ? trashVehicleCamera->GetComponent<dovo::ChaseCamera>() : nullptr;
    if (!camera) return;
    const CameraSetting& setting = kCameraSettings[selectedVehicle];
    camera->distance = setting.distance;
    camera->height = setting.height;
    if (setting.setPitch) camera->pitch = setting.pitch;
    camera->orbitSmoothing = kOrbitSmoothing;
    camera->minOrbitY = kMinOrbitY;
    camera->maxOrbitY = kMaxOrbitY;
}

// Ties members to the names by which they are reached as text. ShowLevelsDescription and
// ShowOKButton are scheduled by name above, and the autopilot looks for buttons bound to OK,
// PickupTrash, DropTrash, Done and NextLevel. When a member is renamed, its string here should
// stay, or every user of the old name must change with it.
DOVO_REFLECT(DovovOzuzuGameManager, type) {
    using M = DovovOzuzuGameManager;
    type.Base<dovo::Behaviour>()
        .Static("Instance", &M::Instance)
        .Field("levels", &M::levels)
        .Field("trashVehicles", &M::trashVehicles)
        .Field("openWorldMode", &M::openWorldMode)
        .Field("trashVehicleCamera", &M::trashVehicleCamera)
        .Field("playPanel", &M::playPanel)
        .Field("miniMap", &M::miniMap)
        .Field("dashBoard", &M::dashBoard)
        .Field("pickupTrashButton", &M::pickupTrashButton)
        .Field("dropTrashButton", &M::dropTrashButton)
        .Field("changeCameraButton", &M::changeCameraButton)
        .Field("controllerButtons", &M::controllerButtons)
        .Field("levelCompletePanel", &M::levelCompletePanel)
        .Field("levelFailPanel", &M::levelFailPanel)
        .Field("levelPausePanel", &M::levelPausePanel)
        .Field("garbageCollectionPanel", &M::garbageCollectionPanel)
        .Field("timeBar", &M::timeBar)
        .Field("statusBar", &M::statusBar)
        .Field("weightBar", &M::weightBar)
        .Field("truckIsFullText", &M::truckIsFullText)
        .Field("navigatingText", &M::navigatingText)
        .Field("levelDescriptionPanel", &M::levelDescriptionPanel)
        .Field("garbageCollectionText", &M::garbageCollectionText)
        .Field("coinsText", &M::coinsText)
        .Field("totalCoinsText", &M::totalCoinsText)
        .Field("nextButton", &M::nextButton)
        .Field("doubleCoinsButton", &M::doubleCoinsButton)
        .Field("trashFallingSound", &M::trashFallingSound)
        .Field("levelCompleteSound", &M::levelCompleteSound)
        .Field("levelFailSound", &M::levelFailSound)
        .Field("engineSound", &M::engineSound)
        .State("selectedLevel", &M::selectedLevel)
        .State("currentMode", &M::currentMode)
        .State("NextLevelIndex", &M::NextLevelIndex)
        .State("selectedVehicle", &M::selectedVehicle)
        .State("totalCoins", &M::totalCoins)
        .State("levelCoins", &M::levelCoins)
        .Field("OkButton", &M::OkButton)
        .Field("descriptionText", &M::descriptionText)
        .State("LevelStr", &M::LevelStr)
        .State("Str2", &M::Str2)
        .State("StringLength", &M::StringLength)
        .Method("SetMode", &M::SetMode)
        .Method("SetLevels", &M::SetLevels)
        .Method("ShowLevelsDescription", &M::ShowLevelsDescription)
        .Method("ShowOKButton", &M::ShowOKButton)
        .Method("OK", &M::OK)
        .Method("AfterEndingCutscene", &M::AfterEndingCutscene)
        .Method("PickupTrash", &M::PickupTrash)
        .Method("DropTrash", &M::DropTrash)
        .Method("LevelPause", &M::LevelPause)
        .Method("CGLoadAd", &M::CGLoadAd)
        .Method("ResumeGame", &M::ResumeGame)
        .Method("RetryLevel", &M::RetryLevel)
        .Method("Home", &M::Home)
        .Method("NextLevel", &M::NextLevel)
        .Method("GarbageCollectionStatus", &M::GarbageCollectionStatus)
        .Method("Done", &M::Done)
        .Method("LevelComplete", &M::LevelComplete)
        .Method("SaveGameStatus", &M::SaveGameStatus)
        .Method("LevelFail", &M::LevelFail)
        .Method("ShowAdForCoins", &M::ShowAdForCoins)
        .Method("DoubleCoins", &M::DoubleCoins);
}

}  // namespace game
