#pragma once
// The settings panel of the main menu: the touch control scheme (four buttons), the graphics
// quality (a slider with three positions: its minimum, 1 and its maximum), sound on or off (a
// slider used as a switch), the ad-relevance choice (two buttons in a popup that takes the
// place of SettingL while it is open) and a link to the privacy policy.
//
// Every choice is kept in the progress store. When the panel starts it restores the scheme,
// moves the sliders to the stored positions (keeping the scene's positions while nothing is
// stored) and applies them, and restores the ad-relevance buttons. What each slider's positions
// store and do, and that the game applies the stored ones when it starts, is stored_settings.h.
// Main thread only.
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

class GameSetting : public dovo::Behaviour {
    DOVO_COMPONENT(GameSetting)

    // Scene data.
    dovo::Ref<dovo::GameObject> Gdpr_PopUp;   // the ad-relevance popup
    dovo::Ref<dovo::GameObject> SettingL;     // what the popup replaces while it is open
    dovo::Ref<dovo::Button> TiltB;            // scheme 1
    dovo::Ref<dovo::Button> SteeringB;        // scheme 2
    dovo::Ref<dovo::Button> ArrowB;           // scheme 0
    dovo::Ref<dovo::Button> JoyStickB;        // scheme 3
    dovo::Ref<dovo::Slider> graphicsSlider;   // kGraphicsQuality's positions
    dovo::Ref<dovo::Slider> volumeSlider;     // kSound's positions
    dovo::Ref<dovo::Button> ReleventAds;      // "ShowRelevant"
    dovo::Ref<dovo::Button> LessReleventAds;  // "ShowLessRelevant"
    std::string PPLink;                       // the privacy policy's address
    dovo::Ref<dovo::Text> PPLinkText;         // shows PPLink where nothing opens it (optional)

    /// A scheme button (0 arrows, 1 tilt, 2 steering wheel, 3 joystick): the vehicle package
    /// uses it from now on, the buttons show it and "Control" keeps it. Any other value only
    /// sets the time scale, which every choice sets back to 1.
    void SetMobileController(int index);
    /// The graphics slider moved: the position it stands at (kGraphicsQuality) sets the
    /// engine's quality level and is stored in "QualitySetting"; a value between the positions
    /// changes nothing.
    void ChangeGraphics();
    /// The volume slider moved: the position it stands at (kSound) sets or lifts the global
    /// audio pause and is stored in "SoundOnOrOff"; a value between them changes nothing.
    void ChangeVolume();
    /// "ShowRelevant" or "ShowLessRelevant": the choice shown on the two buttons and written to
    /// "Gdpr". Anything else changes nothing.
    void OnGdpr(std::string WhichOne);
    /// "GDPR" opens the ad-relevance popup in place of SettingL, "OnCrossGdprPopUp" closes it
    /// and brings SettingL back; any other name leaves SettingL hidden.
    void OnGameSettings(std::string ButtonName);
    /// Opens PPLink with the device's handler for addresses; where there is none, shows the
    /// address on PPLinkText instead.
    void OnPrivacyPolicy();

protected:
    void Start() override;
};

}  // namespace game
