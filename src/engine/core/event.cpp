/*
 * Loads an event's binding list from JSON and turns it back into a field value. Null or an empty
 * list gives no bindings; one bad entry fails the whole load.
 */
#include "engine/core/event.h"

#include "engine/core/reflect.h"

namespace dovo {

void LoadBindingList(std::vector<Binding>& out, const Json& j, LoadContext& ctx, ArgKind dynamic) {
    if (j.is_null()) {
        out.clear();
        return;
    }
    if (!j.is_array()) throw FieldError{"expected a list of bindings, got " + JsonTypeName(j)};
    out.clear();
    out.resize(j.size());  // sized once: the loader resolves targets into these addresses later
    for (std::size_t i = 0; i < j.size(); ++i) {
        try {
            LoadBinding(out[i], j[i], ctx, dynamic);
        } catch (const FieldError& e) {
            // The index goes in front so that the message points at the entry, "[2]: ..." for the
            // third.
            throw FieldError{"[" + std::to_string(i) + "]: " + e.message};
        }
    }
}

FieldValue BindingListValue(const std::vector<Binding>& bindings) {
    FieldList list;
    list.reserve(bindings.size());
    for (const Binding& b : bindings) list.push_back(BindingValue(b));
    return {std::move(list)};
}

}  // namespace dovo
