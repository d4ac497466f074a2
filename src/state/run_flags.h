#pragma once
// The three flags that live for one run of the app: they exist before the first scene loads,
// keep their values across every scene load and are never written to the progress store. The
// main menu's manager registers them as its own statics (DovovOzuzuMainManager.isShowAd in
// scripted play); the gameplay scene sets isFromGamePlay through this header alone, so it needs
// nothing of the menu. Main thread only.
namespace game {

struct RunFlags {
    /// A return from the gameplay scene is pending: the next menu ends its loading sequence
    /// with the rewarded-interstitial countdown popup.
    static inline bool isFromGamePlay = false;
    /// The countdown popup requests a rewarded interstitial when it reaches zero; the popup's
    /// skip button clears it for the rest of the run.
    static inline bool isShowRewardedInter = true;
    /// The menu's loading sequence shows an interstitial: false on the first visit of a run.
    static inline bool isShowAd = false;

    /// Back to the values of a fresh run (tests start several runs in one process).
    static void Reset() {
        isFromGamePlay = false;
        isShowRewardedInter = true;
        isShowAd = false;
    }
};

}  // namespace game
