/*
 * Polls the present vehicle's handler after each frame's updates and turns its answer into a ring
 * fill and a countdown text. It keeps no state of its own, so the panel follows the handler's
 * sequence from frame to frame.
 */
#include "gameplay/sequence_progress.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "gameplay/trash_handler.h"

namespace game {

void SequenceProgress::LateUpdate() {
    dovo::GameObject* shown = panel.Get();
    if (!shown) return;
    float done = 0, left = 0;
    const TrashHandler* vehicle = TrashHandler::Present();
    const bool running = vehicle && vehicle->RunningSequence(done, left);
    // Switches the panel only when its state has to change.
    if (shown->activeSelf() != running) shown->SetActive(running);
    if (!running) return;
    if (dovo::Image* filled = ring.Get()) filled->SetFillAmount(done);
    // Rounding up means 0.2 s left still reads "1 s".
    if (dovo::Text* text = secondsText.Get())
        text->text = std::to_string(static_cast<long>(std::ceil(left))) + " s";
}

DOVO_REFLECT(SequenceProgress, type) {
    type.Base<dovo::Behaviour>()
        .Field("panel", &SequenceProgress::panel)
        .Field("ring", &SequenceProgress::ring)
        .Field("secondsText", &SequenceProgress::secondsText);
}

}  // namespace game
