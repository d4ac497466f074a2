#pragma once
// Where the ad manager's reward dispatch pays. The ad manager outlives every scene, while the
// managers that pay rewards live with their scene; each of them registers its pay operation
// here when it wakes, so the ad manager needs no knowledge of their classes and can never call
// into one that is gone:
//
//   void DovovOzuzuMainManager::Awake() {
//       Instance = this;
//       RewardTargets::Set(RewardTarget::MainManagerGetCoins, *this, [] { Instance->GetCoins(); });
//   }
//
// A registration lasts while its owner lives: once the owner is destroyed it reads absent,
// whether or not the owner cleared it. Main thread only.
#include <functional>

namespace dovo {
class Component;
}

namespace game {

/// The pay operations of the reward dispatch.
enum class RewardTarget {
    MainManagerGetCoins,     // DovovOzuzuMainManager.GetCoins: the main menu's coin offer
    MainManagerGiveReward,   // DovovOzuzuMainManager.GiveReward: the rewarded interstitial
    GameManagerDoubleCoins,  // DovovOzuzuGameManager.DoubleCoins: the level-complete reward
};

namespace RewardTargets {

/// Registers `pay` for `target` while `owner` lives, replacing an earlier registration.
void Set(RewardTarget target, const dovo::Component& owner, std::function<void()> pay);
/// Removes the registration of `target` if `owner` made it (for an owner that leaves early).
void Clear(RewardTarget target, const dovo::Component& owner);
/// True while a registration of `target` is live.
bool IsSet(RewardTarget target);
/// Runs the live registration of `target`; false (and nothing runs) when there is none.
bool Pay(RewardTarget target);

}  // namespace RewardTargets

}  // namespace game
