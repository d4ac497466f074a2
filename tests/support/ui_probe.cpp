/*
 * Loads a component's reflected fields from JSON in two passes. Each key goes to the field of that
 * name, whose loader may queue object references through ResolveObject; the queued paths are then
 * looked up in the world and handed to their setters. A problem with one key or path is added to a
 * "; "-joined string and the rest still load.
 */
#include "support/ui_probe.h"

#include "engine/core/format.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo_test {

void UiProbe::Speed(float f) { calls.push_back("Speed " + dovo::FormatNumber(f)); }

std::string FieldLoader::Load(dovo::Component& component, const nlohmann::json& data) {
    std::string errors;
    auto add = [&errors](const std::string& e) { errors += (errors.empty() ? "" : "; ") + e; };
    for (auto it = data.begin(); it != data.end(); ++it) {
        const dovo::FieldInfo* field = component.Type().FindField(it.key());
        if (!field || !field->load) {
            add("unknown field " + it.key());
            continue;
        }
        // A FieldError costs just this key; another exception type leaves Load with its queue
        // uncleared.
        try {
            field->load(static_cast<dovo::Component*>(&component), it.value(), *this);
        } catch (const dovo::FieldError& e) {
            add(it.key() + ": " + e.message);
        }
    }
    for (auto& [path, assign] : pending_) {
        dovo::GameObject* target = world_.FindByPath(path);
        if (!target)
            add("no object \"" + path + "\"");
        else if (std::string e = assign(*target); !e.empty())
            add(e);
    }
    // The queue outlives the call, so a second Load would run these setters again.
    pending_.clear();
    return errors;
}

}  // namespace dovo_test

DOVO_REFLECT(dovo_test::UiProbe, type) {
    type.Base<dovo::Behaviour>()
        .Method("Hit", &dovo_test::UiProbe::Hit)
        .Method("Level", &dovo_test::UiProbe::Level)
        .Method("Speed", &dovo_test::UiProbe::Speed)
        .Method("Panel", &dovo_test::UiProbe::Panel);
}
