#pragma once
// Shows which of several options an integer of the progress store holds: the mark of the
// option whose value the key holds is shown, every other mark hidden (none is shown when the
// key holds no option's value or is absent). It reads the key when it is enabled and again on
// Refresh, which a button binds after the handler that writes the key (bindings run in order),
// so a panel of choices shows the stored one without code of its own.
//
//   {"type": "StoredChoice", "key": "CurrentMode", "values": [1, 2],
//    "marks": ["Panel/LevelButton/Chosen", "Panel/OpenWorldButton/Chosen"]}
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

class StoredChoice final : public Behaviour {
    DOVO_COMPONENT(StoredChoice)

    std::string key;                     // the integer key of the progress store
    std::vector<int> values;             // each option's value, in the order of marks
    std::vector<Ref<GameObject>> marks;  // each option's mark; unset ones are skipped

    /// Reads the key and shows the mark of the option it holds, hiding the others.
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

}  // namespace dovo
