#pragma once
// Bindings: a call written in scene data, "call Method on the Type component of that object",
// as buttons, sliders and cutscenes use them:
//
//   {"target": "GameManager", "component": "DovovOzuzuGameManager", "method": "OK"}
//   {"target": "Menu", "component": "LevelsStatus", "method": "OnLevelButtonClick", "arg": 2}
//   {"target": "Menu", "component": "DovovOzuzuMainManager", "method": "BackButton",
//    "arg": "SettingsPanel"}
//
// "arg" is absent (or null), a number or a string. Type, method and argument are checked when
// the data loads, and the target object must then carry the component; a call that finds its
// target or component gone later is logged ("ui: [source] ...") and skipped, never fatal.
// Any component can hold a Binding, a std::vector<Binding> or an Event (engine/core/event.h).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {

struct Binding {
    Ref<GameObject> target;
    std::string component;  // registered type name, e.g. "DovovOzuzuGameManager"
    std::string method;     // registered method name of that type
    MethodArg arg;          // std::monostate when the data gives none
};

/// Checks a binding against the registry: the type exists, has the method, and the argument
/// converts to what the method takes; when `target` is set, also that the object carries the
/// component. `dynamic` is the kind of value the owning event passes itself (Float for a
/// slider's change event): a binding without "arg" to a method taking that kind is valid.
/// Returns an error message, or an empty string when the binding is sound.
std::string ValidateBinding(const Binding& binding, ArgKind dynamic = ArgKind::None);

/// Calls the binding now. `source` names the owner in log lines (an object path); `dynamic`
/// is the event's own value (std::monostate when it has none), passed to a float method when
/// the binding gives no argument. Returns false (after logging) when the call could not be
/// made: target gone, component missing, unknown method, argument that does not convert.
bool InvokeBinding(const Binding& binding, std::string_view source,
                   const MethodArg& dynamic = std::monostate{});

/// True when the binding calls `method` on `type` (or a type derived from it) and, when `arg`
/// is given, with that argument. A string `arg` that reads as a number matches a number
/// argument and a number matches the same text, so a script's raw word can be passed as is.
bool BindingCalls(const Binding& binding, std::string_view type, std::string_view method,
                  const std::optional<MethodArg>& arg = std::nullopt);

/// "Type.Method" or "Type.Method(2)" / "Type.Method(\"Panel\")", for messages and listings.
std::string DescribeBinding(const Binding& binding);

/// Loads one binding from data; used by the codecs of Binding and of events. Checks type,
/// method and argument at once (throws FieldError) and the component on the target when the
/// loader resolves it. `out` must keep its address until the loader has resolved references.
void LoadBinding(Binding& out, const Json& data, LoadContext& ctx, ArgKind dynamic);
FieldValue BindingValue(const Binding& binding);

// Scene-data codec of Binding (std::vector<Binding> follows from it). Declared here so that a
// component header need not pull in the JSON library; defined in binding.cpp.
template <class T, class Enable>
struct Codec;
template <>
struct Codec<Binding, void> {
    static void Load(Binding& out, const Json& j, LoadContext& ctx) {
        LoadBinding(out, j, ctx, ArgKind::None);
    }
    static std::string Name() { return "binding"; }
    static FieldValue Get(const Binding& v) { return BindingValue(v); }
};

}  // namespace dovo
