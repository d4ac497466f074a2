/*
 * Compares one stored integer with each option's value and switches the option's mark to match;
 * the block at the end registers the fields and Refresh for reflection.
 */
#include "engine/ui/stored_choice.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/store/prefs.h"

namespace dovo {

void StoredChoice::Refresh() {
    if (values.size() != marks.size())
        LogWarning("stored choice: [" + gameObject().name() + "] " + std::to_string(values.size()) +
                   " values for " + std::to_string(marks.size()) +
                   " marks; the extra ones are ignored");
    // An absent key matches no option: a value no option can hold stands in for it.
    const Prefs prefs = Prefs::Of(world());
    const bool stored = prefs.HasKey(key);
    const int held = prefs.GetInt(key);
    // Pairs stop at the shorter list: with values 1 and 2 and three marks, the third mark keeps
    // whatever state it had. Two options with equal values light together.
    for (std::size_t i = 0; i < marks.size() && i < values.size(); ++i)
        if (marks[i]) marks[i]->SetActive(stored && values[i] == held);
}

DOVO_REFLECT(StoredChoice, type) {
    type.Base<Behaviour>()
        .Field("key", &StoredChoice::key)
        .Field("values", &StoredChoice::values)
        .Field("marks", &StoredChoice::marks)
        .Method("Refresh", &StoredChoice::Refresh);
}

}  // namespace dovo
