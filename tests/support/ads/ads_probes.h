#pragma once
// Stand-ins for the scene managers that the ad manager pays, and a component that reaches the
// ad manager before the scene's own manager wakes. They plug into the ad manager exactly as the
// game's managers do.
#include <thread>

#include "engine/core/component.h"
#include "engine/core/registry.h"

/// Registers all three reward targets when it wakes and counts what each pays.
class RewardProbe : public dovo::Behaviour {
    DOVO_COMPONENT(RewardProbe)
    int getCoins = 0;
    int giveReward = 0;
    int doubleCoins = 0;
    /// The thread the last payment ran on.
    std::thread::id payThread;

protected:
    void Awake() override;
    void OnDestroy() override;
};

/// Calls AdsManager::Instance() when it wakes.
class AdsEarlyCaller : public dovo::Behaviour {
    DOVO_COMPONENT(AdsEarlyCaller)

protected:
    void Awake() override;
};
