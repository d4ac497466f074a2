/*
 * RewardProbe puts a counting callback under each of three reward targets as it wakes and
 * withdraws them when destroyed, so a test can read from its State fields which reward was paid.
 * AdsEarlyCaller only asks for the ad manager as it wakes.
 */
#include "support/ads/ads_probes.h"

#include "ads/ads_manager.h"
#include "ads/reward_targets.h"
#include "engine/core/reflect.h"

using namespace game;

DOVO_REFLECT(RewardProbe, type) {
    type.Base<dovo::Behaviour>()
        .State("getCoins", &RewardProbe::getCoins)
        .State("giveReward", &RewardProbe::giveReward)
        .State("doubleCoins", &RewardProbe::doubleCoins);
}

void RewardProbe::Awake() {
    auto count = [this](int RewardProbe::*counter) {
        return [this, counter] {
            ++(this->*counter);
            payThread = std::this_thread::get_id();
        };
    };
    RewardTargets::Set(RewardTarget::MainManagerGetCoins, *this, count(&RewardProbe::getCoins));
    RewardTargets::Set(RewardTarget::MainManagerGiveReward, *this, count(&RewardProbe::giveReward));
    RewardTargets::Set(RewardTarget::GameManagerDoubleCoins, *this,
                       count(&RewardProbe::doubleCoins));
}

// The callbacks hold a pointer to this probe, so they must be withdrawn before it is gone.
void RewardProbe::OnDestroy() {
    RewardTargets::Clear(RewardTarget::MainManagerGetCoins, *this);
    RewardTargets::Clear(RewardTarget::MainManagerGiveReward, *this);
    RewardTargets::Clear(RewardTarget::GameManagerDoubleCoins, *this);
}

DOVO_REFLECT(AdsEarlyCaller, type) { type.Base<dovo::Behaviour>(); }

void AdsEarlyCaller::Awake() { AdsManager::Instance(); }
