/*
 * Puts the player's stored settings into effect when the panel starts, then applies and stores
 * each change as it is made. Start goes through the same handlers the controls use, so restoring
 * and choosing follow one path: the handler acts on the value and writes it back. For the two
 * sliders the value travels through the slider itself, which the handlers read instead of taking
 * an argument.
 */
#include "menu/game_setting.h"

#include "engine/app/app_services.h"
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

// Moves the slider to the stored position without firing it (the caller applies it once);
// with nothing stored it keeps the scene's position and the key gets its default of 0.
template <class Effect>
void RestoreSlider(const dovo::World& world, const dovo::Ref<dovo::Slider>& slider,
                   const SliderSetting<Effect>& setting) {
    const dovo::Prefs prefs = dovo::Prefs::Of(world);
    if (!prefs.HasKey(setting.key)) {
        // This 0 is provisional: when the scene's slider stands at a named position, the
        // ChangeGraphics or ChangeVolume call that follows in Start overwrites it. It remains when
        // the slider is unset or stands between positions.
        prefs.SetInt(setting.key, 0);
        return;
    }
    if (!slider) return;
    // A stored number that matches no step leaves the slider where the scene put it.
    if (const SliderStep<Effect>* step = setting.OfStored(prefs.GetInt(setting.key)))
        slider->SetValueWithoutNotify(SliderValue(*slider, step->stop));
}

// The slider moved: the position it stands at takes effect and is stored; a value between the
// named positions changes nothing.
template <class Effect>
void ChooseAtSlider(dovo::World& world, const dovo::Ref<dovo::Slider>& slider,
                    const SliderSetting<Effect>& setting) {
    if (!slider) return;
    const SliderStep<Effect>* step = setting.AtSlider(*slider);
    if (!step) return;
    ApplyEffect(world, step->effect);
    dovo::Prefs::Of(world).SetInt(setting.key, step->stored);
}

}  // namespace

void GameSetting::Start() {
    const dovo::Prefs prefs = dovo::Prefs::Of(world());
    SetMobileController(StoredControlScheme(world()));
    // Each slider is restored before its Change call, which stores whatever position it finds. The
    // other way round, the scene's position would overwrite the player's choice.
    RestoreSlider(world(), graphicsSlider, kGraphicsQuality);
    ChangeGraphics();
    RestoreSlider(world(), volumeSlider, kSound);
    ChangeVolume();
    // Writing the default first gives OnGdpr a name it knows on a first run, so one of the two
    // buttons shows as chosen.
    if (!prefs.HasKey(keys::Gdpr)) prefs.SetString(keys::Gdpr, keys::ShowRelevant);
    OnGdpr(prefs.GetString(keys::Gdpr));
}

void GameSetting::SetMobileController(int index) {
    // A button's place in this list is its scheme number, 0 to 3; the fields are declared in a
    // different order.
    ChooseControlScheme(world(), index, {ArrowB, TiltB, SteeringB, JoyStickB});
    world().time().timeScale = 1;
}

void GameSetting::ChangeGraphics() { ChooseAtSlider(world(), graphicsSlider, kGraphicsQuality); }

void GameSetting::ChangeVolume() { ChooseAtSlider(world(), volumeSlider, kSound); }

void GameSetting::OnGdpr(std::string WhichOne) {
    if (WhichOne == keys::ShowRelevant)
        ShowChoice(ReleventAds, {ReleventAds, LessReleventAds});
    else if (WhichOne == keys::ShowLessRelevant)
        ShowChoice(LessReleventAds, {ReleventAds, LessReleventAds});
    else
        return;
    // An unknown name has returned by now, so the earlier choice stays both shown and stored.
    dovo::Prefs::Of(world()).SetString(keys::Gdpr, WhichOne);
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
    if (dovo::AppServices::Of(world()).OpenURL(PPLink)) return;
    // Nothing here opens addresses: the player still gets the address, to open elsewhere.
    SetText(PPLinkText, "To read it, open " + PPLink + " in a web browser.");
    if (PPLinkText) PPLinkText->gameObject().SetActive(true);
}

// The strings are the names these members are registered under, so renaming a member in C++ alone
// does not change them.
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
