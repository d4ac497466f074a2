/*
 * Shows the target and leaves a coroutine to hide it, keeping the coroutine's handle so that a
 * later Show can replace it.
 */
#include "engine/ui/notice.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace dovo {

void Notice::Show() {
    GameObject* shown = target.Get();
    if (!shown || !isActiveAndEnabled()) return;
    // Without this the earlier wait would still run out: with seconds at 2, shows at 0 and 1.5
    // would hide the target at 2, not 3.5.
    StopCoroutine(hiding_);
    shown->SetActive(true);
    hiding_ = StartCoroutine(HideLater());
}

Routine Notice::HideLater() {
    co_await WaitForSecondsRealtime(seconds);
    // Looked up again because the target may have gone during the wait.
    if (GameObject* shown = target.Get()) shown->SetActive(false);
}

DOVO_REFLECT(Notice, type) {
    type.Base<Behaviour>()
        .Field("target", &Notice::target)
        .Field("seconds", &Notice::seconds)
        .Method("Show", &Notice::Show);
}

}  // namespace dovo
