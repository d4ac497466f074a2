#include "menu/game_setting.h"

#include <optional>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/app/application.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "menu/choice_buttons.h"
#include "menu/control_scheme.h"
#include "menu/menu_panels.h"
#include "menu/stored_settings.h"
#include "state/progress_keys.h"

namespace game {
namespace {

// The slider's position that a stored value stands for; none for a value no position has.
std::optional<float> GraphicsPosition(const dovo::Slider& slider, int stored) {
    switch (stored) {
        case 0:
            return slider.minValue;
        case 1:
            return 1.0f;
        case 2:
            return slider.maxValue;
        default:
            return std::nullopt;
    }
}

std::optional<float> VolumePosition(const dovo::Slider& slider, int stored) {
    switch (stored) {
        case 0:
            return slider.minValue;
        case 1:
            return slider.maxValue;
        default:
            return std::nullopt;
    }
}

using SliderPosition = std::optional<float> (*)(const dovo::Slider&, int stored);

// Moves the slider to the stored position without firing it (the caller applies it once);
// with nothing stored it keeps the scene's position and the key gets its default of 0.
void RestoreSlider(const dovo::Ref<dovo::Slider>& slider, std::string_view key,
                   SliderPosition position) {
    if (!dovo::Prefs::HasKey(key)) {
        dovo::Prefs::SetInt(key, 0);
        return;
    }
    if (!slider) return;
    if (auto value = position(*slider, dovo::Prefs::GetInt(key)))
        slider->SetValueWithoutNotify(*value);
}

}  // namespace

void GameSetting::Start() {
    SetMobileController(StoredControlScheme());
    RestoreSlider(graphicsSlider, keys::QualitySetting, GraphicsPosition);
    ChangeGraphics();
    RestoreSlider(volumeSlider, keys::SoundOnOrOff, VolumePosition);
    ChangeVolume();
    if (!dovo::Prefs::HasKey(keys::Gdpr)) dovo::Prefs::SetString(keys::Gdpr, keys::ShowRelevant);
    OnGdpr(dovo::Prefs::GetString(keys::Gdpr));
}

void GameSetting::SetMobileController(int index) {
    ChooseControlScheme(index, {ArrowB, TiltB, SteeringB, JoyStickB});
    world().time().timeScale = 1;
}

void GameSetting::ChangeGraphics() {
    if (!graphicsSlider) return;
    // Exact comparisons: a slider between the named positions changes nothing.
    const float value = graphicsSlider->value();
    int stored = -1;
    if (value == graphicsSlider->minValue)
        stored = 0;
    else if (value == 1.0f)
        stored = 1;
    else if (value == graphicsSlider->maxValue)
        stored = 2;
    const auto level = QualityLevelOfSetting(stored);
    if (!level) return;
    dovo::Application::Get().SetQualityLevel(*level);
    dovo::Prefs::SetInt(keys::QualitySetting, stored);
}

void GameSetting::ChangeVolume() {
    if (!volumeSlider) return;
    const float value = volumeSlider->value();
    if (value == volumeSlider->minValue) {
        dovo::AudioSettings::SetPaused(true);
        dovo::Prefs::SetInt(keys::SoundOnOrOff, 0);
    } else if (value == volumeSlider->maxValue) {
        dovo::AudioSettings::SetPaused(false);
        dovo::Prefs::SetInt(keys::SoundOnOrOff, 1);
    }
}

void GameSetting::OnGdpr(std::string WhichOne) {
    if (WhichOne == keys::ShowRelevant)
        ShowChoice(ReleventAds, {ReleventAds, LessReleventAds});
    else if (WhichOne == keys::ShowLessRelevant)
        ShowChoice(LessReleventAds, {ReleventAds, LessReleventAds});
    else
        return;
    dovo::Prefs::SetString(keys::Gdpr, WhichOne);
}

void GameSetting::OnGameSettings(std::string ButtonName) {
    Show(SettingL, false);
    if (ButtonName == "GDPR") {
        Show(Gdpr_PopUp, true);
    } else if (ButtonName == "OnCrossGdprPopUp") {
        Show(Gdpr_PopUp, false);
        Show(SettingL, true);
    }
}

void GameSetting::OnPrivacyPolicy() {
    if (dovo::Application::Get().OpenURL(PPLink)) return;
    // Nothing here opens addresses: the player still gets the address, to open elsewhere.
    SetText(PPLinkText, "To read it, open " + PPLink + " in a web browser.");
    if (PPLinkText) PPLinkText->gameObject().SetActive(true);
}

DOVO_REFLECT(GameSetting, type) {
    using G = GameSetting;
    type.Base<dovo::Behaviour>()
        .Field("Gdpr_PopUp", &G::Gdpr_PopUp)
        .Field("SettingL", &G::SettingL)
        .Field("TiltB", &G::TiltB)
        .Field("SteeringB", &G::SteeringB)
        .Field("ArrowB", &G::ArrowB)
        .Field("JoyStickB", &G::JoyStickB)
        .Field("graphicsSlider", &G::graphicsSlider)
        .Field("volumeSlider", &G::volumeSlider)
        .Field("ReleventAds", &G::ReleventAds)
        .Field("LessReleventAds", &G::LessReleventAds)
        .Field("PPLink", &G::PPLink)
        .Field("PPLinkText", &G::PPLinkText)
        .Method("SetMobileController", &G::SetMobileController)
        .Method("ChangeGraphics", &G::ChangeGraphics)
        .Method("ChangeVolume", &G::ChangeVolume)
        .Method("OnGdpr", &G::OnGdpr)
        .Method("OnGameSettings", &G::OnGameSettings)
        .Method("OnPrivacyPolicy", &G::OnPrivacyPolicy);
}

}  // namespace game
