/*
 * Start makes at most one looping tween on the component's own transform, picked by actionType,
 * and Endless gives each of the three effects the same loop and clock settings. DoScale and
 * ResetScale form a second path that works on the parent's transform instead, so a pulse and a
 * running shake write to different objects. The two pulse methods are joined by a delayed call,
 * not by the end of the tween.
 */
#include "menu/ui_action_manager.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/tween/tween.h"

namespace game {
namespace {

constexpr float kPulseScale = 1.01f;
constexpr float kPulseSeconds = 0.1f;
// Counted from the start of the pulse, so it must stay longer than kPulseSeconds: growth ends at
// 0.1 s, the parent holds 1.01 until 0.2 s, then snaps back.
constexpr float kPulseResetSeconds = 0.2f;
const dovo::Vec3 kPunch{10, 0, 0};

// Every effect repeats without end, each cycle from the start, on real time.
void Endless(dovo::Tween tween) { tween.SetLoops(-1, dovo::LoopType::Restart).SetUpdate(true); }

}  // namespace

void UIActionManager::Start() {
    dovo::LogDebug(gameObject().name());
    switch (actionType) {
        case ActionType::ShakeScale:
            ShakeScale();
            break;
        case ActionType::ShakePosition:
            ShakePosition();
            break;
        case ActionType::PUNCH:
            Punch();
            break;
        case ActionType::DoNothing:
            break;
    }
}

void UIActionManager::ShakeScale() {
    Endless(dovo::ShakeScale(transform(), Duration, Strength, Vibrato, Randomness, true));
}

void UIActionManager::ShakePosition() {
    Endless(dovo::ShakePosition(transform(), Duration, Strength, Vibrato, Randomness, false, true));
}

void UIActionManager::Punch() {
    Endless(dovo::PunchPosition(transform(), kPunch, PDuration, PVibrato, PElasticity, false));
}

// An element without a parent has nothing to pulse, so no reset is scheduled either. The delayed
// call finds ResetScale by its string, which has to match the name registered below.
void UIActionManager::DoScale() {
    dovo::Transform* parent = transform().parent();
    if (!parent) return;
    dovo::ScaleTo(*parent, {kPulseScale, kPulseScale, kPulseScale}, kPulseSeconds);
    Invoke("ResetScale", kPulseResetSeconds);
}

// Looks the parent up again, because it may have changed or gone during the delay. The scale
// written is a fixed 1 and not a remembered one, so a parent used with DoScale should rest at 1.
void UIActionManager::ResetScale() {
    if (dovo::Transform* parent = transform().parent()) parent->SetLocalScale({1, 1, 1});
}

DOVO_REFLECT(UIActionManager, type) {
    using M = UIActionManager;
    dovo::RegisterEnum<M::ActionType>({{"DoNothing", M::ActionType::DoNothing},
                                       {"ShakeScale", M::ActionType::ShakeScale},
                                       {"ShakePosition", M::ActionType::ShakePosition},
                                       {"PUNCH", M::ActionType::PUNCH}});
    type.Base<dovo::Behaviour>()
        .Field("actionType", &M::actionType)
        .Field("Duration", &M::Duration)
        .Field("Strength", &M::Strength)
        .Field("Vibrato", &M::Vibrato)
        .Field("Randomness", &M::Randomness)
        .Field("PDuration", &M::PDuration)
        .Field("PVibrato", &M::PVibrato)
        .Field("PElasticity", &M::PElasticity)
        .Method("ShakeScale", &M::ShakeScale)
        .Method("ShakePosition", &M::ShakePosition)
        .Method("Punch", &M::Punch)
        .Method("DoScale", &M::DoScale)
        .Method("ResetScale", &M::ResetScale);
}

}  // namespace game
