#pragma once
// Draws the eye to a UI element: an endless shake of its scale or position, or an endless
// punch along x, chosen by actionType and started once when the component starts. The effects
// run on real time, so they keep moving behind a paused game. DoScale pulses the element's
// parent briefly (bound to the element's events by the scene).
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class UIActionManager : public dovo::Behaviour {
    DOVO_COMPONENT(UIActionManager)

    enum class ActionType { DoNothing = 0, ShakeScale = 1, ShakePosition = 2, PUNCH = 3 };

    // Scene data, with the defaults of a new component.
    ActionType actionType = ActionType::DoNothing;
    float Duration = 2;       // seconds per shake cycle
    float Strength = 0.1f;    // on every axis
    int Vibrato = 10;         // vibrations per shake cycle
    float Randomness = 90;    // degrees, 0..180
    float PDuration = 0.8f;   // seconds per punch cycle
    int PVibrato = 10;        // vibrations per punch cycle
    float PElasticity = 1;    // 0..1: how far the punch swings back past the start

    /// Endless scale shake (Duration, Strength, Vibrato, Randomness, fading out), real time.
    void ShakeScale();
    /// Endless local-position shake with the same values, no snapping, real time.
    void ShakePosition();
    /// Endless punch of the local position by (10, 0, 0) (PDuration, PVibrato, PElasticity).
    void Punch();
    /// Grows the parent to 1.01 over 0.1 s of game time; ResetScale follows at 0.2 s.
    void DoScale();
    /// The parent's scale back to 1 at once.
    void ResetScale();

protected:
    void Start() override;
};

}  // namespace game
