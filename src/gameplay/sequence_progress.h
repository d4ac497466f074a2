#pragma once
// Shows that a pickup or dropoff sequence is running while the player waits for it: a ring
// that fills from the button press to the sequence's end, with the seconds it has left. It
// hides when no sequence runs (driving, waiting at a point for the press, after the end).
//
// Scene shape: this component on an object that stays active with the in-play panel; `panel`,
// a child it shows and hides; `ring`, a Filled image under `panel` whose fill amount it sets;
// `secondsText` (may be unset), a text under `panel` for the seconds left ("12 s").
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {
class Image;
class Text;
}  // namespace dovo

namespace game {

class SequenceProgress final : public dovo::Behaviour {
    DOVO_COMPONENT(SequenceProgress)

    dovo::Ref<dovo::GameObject> panel;  // shown while a sequence runs
    dovo::Ref<dovo::Image> ring;        // filled 0..1 over the sequence
    dovo::Ref<dovo::Text> secondsText;  // the seconds left, rounded up

protected:
    void LateUpdate() override;
};

}  // namespace game
