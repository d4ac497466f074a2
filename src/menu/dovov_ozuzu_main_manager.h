#pragma once
// The main menu's manager. Its three static flags live for one run of the app: they exist
// before the first scene loads, keep their values across every load and are never stored.
#include "engine/core/component.h"
#include "engine/core/registry.h"

class DovovOzuzuMainManager : public dovo::Behaviour {
    DOVO_COMPONENT(DovovOzuzuMainManager)

    /// A return from the gameplay scene is pending (the next menu shows the countdown popup).
    static inline bool isFromGamePlay = false;
    /// The countdown popup requests a rewarded interstitial when it reaches zero.
    static inline bool isShowRewardedInter = true;
    /// The menu's loading sequence shows an interstitial (every visit but the first).
    static inline bool isShowAd = false;

    static dovo::Ref<DovovOzuzuMainManager> Instance;

    /// Back to the values of a fresh run (tests).
    static void ResetRunFlags() {
        isFromGamePlay = false;
        isShowRewardedInter = true;
        isShowAd = false;
    }
};
