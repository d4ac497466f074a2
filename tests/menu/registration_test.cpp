// The menu's scenes name these types, fields and methods; scripted play queries and calls them.
// Renaming one breaks every scene and script that uses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace {

// One row per type, filled by position: an empty list holds its place and is simply not checked.
// The check runs one way, so a member registered but not listed here goes unnoticed; add new names
// to the row by hand.
struct Registered {
    const char* name;
    std::vector<std::string> dataFields;   // filled in by the scene
    std::vector<std::string> stateFields;  // run-time state, queryable only
    std::vector<std::string> statics;
    std::vector<std::string> methods;      // bindable and callable
};

class MenuRegistration : public ::testing::TestWithParam<Registered> {};

TEST_P(MenuRegistration, ScenesAndScriptsReachEveryFieldAndOperationByName) {
    const Registered& r = GetParam();
    const dovo::TypeInfo* info = dovo::Registry::Get().Find(r.name);
    // Stops this type's test here when the name is unknown, since the checks below read through
    // the pointer.
    ASSERT_TRUE(info);
    // Scenes make components from their type name, so a type must be found and also be creatable.
    EXPECT_TRUE(info->create);
    for (const auto& f : r.dataFields) {
        const dovo::FieldInfo* field = info->FindField(f);
        // Both halves matter: a field that exists but is not filled from scene data would leave
        // the scene's value unused. The null check comes first because a missing name gives no
        // field.
        EXPECT_TRUE(field && field->fromData) << f;
    }
    for (const auto& f : r.stateFields) {
        const dovo::FieldInfo* field = info->FindField(f);
        // The reverse of the check above: CoinsManager's totalCoins must be known for queries yet
        // not fillable by a scene, unlike its coinsText.
        EXPECT_TRUE(field && !field->fromData) << f;
    }
    for (const auto& s : r.statics) EXPECT_TRUE(info->FindStatic(s)) << s;
    for (const auto& m : r.methods) EXPECT_TRUE(info->FindMethod(m)) << m;
}

// The last argument turns each type name into the test's suffix, so a failure names the type, such
// as CoinsManager. Such suffixes must be unique and hold only letters, digits and underscores, so
// each type gets a single row and new members go into the row it already has.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuRegistration,
    ::testing::Values(
        Registered{"DovovOzuzuMainManager",
                   {"mainPanel", "vehicleSelectionPanel", "modeSelectionPanel", "levelSelectionPanel",
                    "settingsPanel", "loadingPanel", "exitPanel", "adPanel",
                    "levelSelectionContentAnimator", "RewardedInterPopup", "CoinsRewardedMsg",
                    "RewardedInterTimerText"},
                   {"totalCoins", "RewardedInterTime"},
                   {"Instance", "isFromGamePlay", "isShowRewardedInter", "isShowAd"},
                   {"StartGame", "SelectVehicle", "Settings", "ExitGame", "Yes", "No", "AdPanel",
                    "WatchAd", "SkipAd", "OnSkipRewardedInterClick", "RateUs", "BackButton", "Back",
                    "GetCoins", "GiveReward", "DisableLoadingPanel", "ShowRewardedInterstitialPopup"}},
        Registered{"VehicleSelection",
                   {"Vehicles", "specsPanel", "VehiclesPrices", "VehiclePrice", "BuyButton",
                    "NextButton", "PopUpPanel", "LessCoinsNotification", "NewVehicleUnlockedMsg"},
                   {"SelectedVehicleIndex"},
                   {},
                   {"SetData", "ShowVehicle", "HideVehicle", "OnLeftArrowButtonClicked",
                    "OnRightArrowButtonClicked", "UpdateVehicleIndex", "OnBuyVehicleButtonClicked",
                    "HideNotifications"}},
        Registered{"DovovOzuzuModeSelection", {}, {}, {},
                   {"PlayMode", "OnPlayButtonClicked", "DisableLevelSelectionContentAnimator",
                    "LoadGamePlayScene"}},
        Registered{"LevelsStatus", {"Levels"}, {"MaxLevelUnlockedIndex"}, {},
                   {"SetLevelsStatus", "GetMaxLevelCompletedIndex", "UnlockAllLevels",
                    "OnLevelButtonClick", "PlayLevel", "LoadNextScene"}},
        Registered{"UIActionManager",
                   {"actionType", "Duration", "Strength", "Vibrato", "Randomness", "PDuration",
                    "PVibrato", "PElasticity"},
                   {}, {},
                   {"ShakeScale", "ShakePosition", "Punch", "DoScale", "ResetScale"}},
        Registered{"Animationtexture", {"Animationspeed"}, {"uvOffset"}, {}, {}},
        Registered{"CoinsManager", {"coinsText"}, {"totalCoins"}, {"Instance"}, {}}),
    [](const ::testing::TestParamInfo<Registered>& param) { return std::string(param.param.name); });

}  // namespace
