/*
 * Keeps one pay callback per reward target, tied to the life of the component that registered it.
 * Set fills a target's slot, and Pay checks owner and callback through IsSet before it runs
 * anything.
 */
#include "ads/reward_targets.h"

#include <array>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

namespace RewardTargets {
namespace {

struct Registration {
    dovo::Ref<const dovo::Component> owner;
    std::function<void()> pay;
};

// Indexed by the enum's value, so a fourth RewardTarget needs a larger array.
std::array<Registration, 3>& Table() {
    static std::array<Registration, 3> table;
    return table;
}

Registration& Of(RewardTarget target) { return Table()[static_cast<std::size_t>(target)]; }

}  // namespace

void Set(RewardTarget target, const dovo::Component& owner, std::function<void()> pay) {
    Of(target) = {dovo::Ref<const dovo::Component>(&owner), std::move(pay)};
}

void Clear(RewardTarget target, const dovo::Component& owner) {
    Registration& registration = Of(target);
    // A late Clear from a replaced owner must not remove its successor's registration.
    if (registration.owner.Get() == &owner) registration = {};
}

bool IsSet(RewardTarget target) {
    const Registration& registration = Of(target);
    return registration.owner && registration.pay;
}

bool Pay(RewardTarget target) {
    if (!IsSet(target)) {
        Of(target) = {};
        return false;
    }
    // A copy: paying may register or clear targets.
    const std::function<void()> pay = Of(target).pay;
    pay();
    return true;
}

}  // namespace RewardTargets

}  // namespace game
