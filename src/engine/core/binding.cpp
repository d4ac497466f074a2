/*
 * Loads, checks, describes and fires the links through which UI events call component methods by
 * name. LoadBinding reads one from JSON and checks its signature at once, then leaves the target
 * to a callback that runs ValidateBinding with the object in place. InvokeBinding looks everything
 * up again when the event fires, and logs a failure where loading would throw. Both sides ask
 * UsesDynamic whether the event's value stands in for a missing argument, so they agree on what is
 * valid. BindingCalls matches a binding against a query, and BindingValue turns one back into
 * field data.
 */
#include "engine/core/binding.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/compat.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace dovo {
namespace {

const char* KindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::String:
            return "a string";
    }
    return "?";
}

// Worded like KindName, because the two meet in one message: `Shop.Buy takes an int, the binding
// gives a string`.
const char* ArgName(const MethodArg& arg) {
    if (std::holds_alternative<int>(arg)) return "an int";
    if (std::holds_alternative<float>(arg)) return "a float";
    if (std::holds_alternative<std::string>(arg)) return "a string";
    return "no argument";
}

// Strings get quotes, so the text "3" and the number 3 can be told apart.
std::string ArgText(const MethodArg& arg) {
    if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&arg)) return FormatNumber(*f);
    if (auto* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
    return {};
}

// The binding's own argument, or the event's value where the binding leaves it to the event.
bool UsesDynamic(const Binding& b, const MethodInfo& m, ArgKind dynamic) {
    // An argument written in the binding wins over the event's value. With none written, a float
    // event feeds a method that takes a float; a method that takes an int does not get the value,
    // and ConvertArg then judges the empty argument.
    return std::holds_alternative<std::monostate>(b.arg) && dynamic != ArgKind::None &&
           m.arg == dynamic;
}

// Type, method and argument; everything but the target.
std::string ValidateSignature(const Binding& b, ArgKind dynamic, const TypeInfo** typeOut) {
    const TypeInfo* type = Registry::Get().Find(b.component);
    if (!type) return "unknown component type \"" + b.component + "\"";
    // Set as soon as the type is found, even if a later check fails, so callers should go by the
    // returned error.
    if (typeOut) *typeOut = type;
    const MethodInfo* m = type->FindMethod(b.method);
    if (!m) return b.component + " has no bindable method \"" + b.method + "\"";
    // The event's value already has the method's kind, so there is no argument of the binding to
    // convert.
    if (UsesDynamic(b, *m, dynamic)) return {};
    // The converted value is thrown away; only whether the conversion works matters here.
    MethodArg converted;
    if (!ConvertArg(*m, b.arg, converted))
        return b.component + "." + b.method + " takes " + KindName(m->arg) +
               ", the binding gives " + ArgName(b.arg);
    return {};
}

// A query argument in the kind the method takes; a script word may come as text.
std::optional<MethodArg> ArgAs(ArgKind kind, const MethodArg& arg) {
    const std::string* text = std::get_if<std::string>(&arg);
    switch (kind) {
        case ArgKind::None:
            // A method without an argument has nothing to compare, so BindingCalls finds no match
            // when the query names one.
            return std::nullopt;
        case ArgKind::Int: {
            if (auto* i = std::get_if<int>(&arg)) return MethodArg{*i};
            // Only whole floats inside the int range convert: 3.0 becomes 3, while 3.5 gives
            // nothing. NaN fails the floor comparison and infinity the size check, so the cast
            // stays defined.
            if (auto* f = std::get_if<float>(&arg);
                f && std::floor(*f) == *f && std::abs(*f) < 2147483648.0f)
                return MethodArg{static_cast<int>(*f)};
            int v = 0;
            if (text && !text->empty()) {
                auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
                // The whole text has to be consumed: "12" gives 12, but "12a" stops early and is
                // no number.
                if (ec == std::errc() && end == text->data() + text->size()) return MethodArg{v};
            }
            return std::nullopt;
        }
        case ArgKind::Float: {
            if (auto* i = std::get_if<int>(&arg)) return MethodArg{static_cast<float>(*i)};
            if (auto* f = std::get_if<float>(&arg)) return MethodArg{*f};
            float v = 0;
            if (text && !text->empty()) {
                auto [end, ec] = FloatFromChars(text->data(), text->data() + text->size(), v);
                if (ec == std::errc() && end == text->data() + text->size()) return MethodArg{v};
            }
            return std::nullopt;
        }
        case ArgKind::String:
            // Numbers turn into text here, so a query for 3 can match a binding whose string is
            // "3".
            if (text) return arg;
            if (auto* i = std::get_if<int>(&arg)) return MethodArg{std::to_string(*i)};
            if (auto* f = std::get_if<float>(&arg)) return MethodArg{FormatNumber(*f)};
            return std::nullopt;
    }
    return std::nullopt;
}

MethodArg LoadArg(const Json& j) {
    if (j.is_null()) return std::monostate{};
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) {
        // Unsigned numbers are compared as unsigned, since one beyond the long long range could
        // turn negative if read as signed and pass the check. 2147483647 fits, 2147483648 throws.
        const bool fits = j.is_number_unsigned()
                              ? j.get<unsigned long long>() <= std::numeric_limits<int>::max()
                              : j.get<long long>() >= std::numeric_limits<int>::min() &&
                                    j.get<long long>() <= std::numeric_limits<int>::max();
        if (!fits) throw FieldError{"arg: number " + j.dump() + " is out of range"};
        return static_cast<int>(j.get<long long>());
    }
    if (j.is_number_float()) return j.get<float>();
    throw FieldError{"arg: expected a number, a string or null, got " + JsonTypeName(j)};
}

std::string RequiredString(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end()) throw FieldError{std::string("a binding needs \"") + key + "\""};
    if (!it->is_string() || it->get<std::string>().empty())
        throw FieldError{std::string(key) + ": expected a non-empty string, got " +
                         JsonTypeName(*it)};
    return it->get<std::string>();
}

}  // namespace

// Returns the error text, empty when the binding is valid. An unset target is no error here: the
// component check is skipped until there is an object to look at.
std::string ValidateBinding(const Binding& binding, ArgKind dynamic) {
    const TypeInfo* type = nullptr;
    if (std::string error = ValidateSignature(binding, dynamic, &type); !error.empty())
        return error;
    if (binding.target && !binding.target->GetComponent(*type))
        return "object \"" + binding.target->transform().Path() + "\" has no " + binding.component;
    return {};
}

// Returns true once the method has been called; each failure logs one line naming the source and
// the binding, then returns false. Target, component and method are looked up on every call,
// because the object may have been destroyed or have lost the component since loading.
bool InvokeBinding(const Binding& binding, std::string_view source, const MethodArg& dynamic) {
    const std::string where =
        "ui: [" + std::string(source) + "] " + DescribeBinding(binding) + ": ";
    GameObject* target = binding.target.Get();
    if (!target) {
        LogError(where + (binding.target.IsDestroyed() ? "target object was destroyed"
                                                       : "binding has no target object"));
        return false;
    }
    const TypeInfo* type = Registry::Get().Find(binding.component);
    if (!type) {
        LogError(where + "unknown component type");
        return false;
    }
    Component* component = target->GetComponent(*type);
    if (!component) {
        LogError(where + "object \"" + target->transform().Path() + "\" has no " +
                 binding.component);
        return false;
    }
    const MethodInfo* method = type->FindMethod(binding.method);
    if (!method) {
        LogError(where + "no such method");
        return false;
    }
    // Only a float counts as an event value; with any other kind the binding's own argument is
    // used.
    const ArgKind dynamicKind =
        std::holds_alternative<float>(dynamic) ? ArgKind::Float : ArgKind::None;
    MethodArg arg;
    if (!ConvertArg(*method, UsesDynamic(binding, *method, dynamicKind) ? dynamic : binding.arg,
                    arg)) {
        LogError(where + "takes " + KindName(method->arg) + ", the binding gives " +
                 ArgName(binding.arg));
        return false;
    }
    method->call(*component, arg);
    return true;
}

bool BindingCalls(const Binding& binding, std::string_view type, std::string_view method,
                  const std::optional<MethodArg>& arg) {
    if (binding.method != method) return false;
    const TypeInfo* bound = Registry::Get().Find(binding.component);
    const TypeInfo* wanted = Registry::Get().Find(type);
    // The bound type may derive from the one asked for, so a query naming a base type also finds
    // bindings to its subclasses.
    if (!bound || !wanted || !bound->IsA(*wanted)) return false;
    // A query without an argument matches whatever argument the binding has.
    if (!arg) return true;
    const MethodInfo* m = bound->FindMethod(binding.method);
    if (!m) return false;
    // Both sides are converted to the method's kind before comparing, so a bound 3 equals the
    // script word "3" for an int method. A binding without an argument converts to nothing and
    // never matches a query that names one.
    const auto mine = ArgAs(m->arg, binding.arg);
    const auto theirs = ArgAs(m->arg, *arg);
    return mine && theirs && *mine == *theirs;
}

// Gives `Shop.Buy(3)` or `Shop.Say("hi")`, and plain `Shop.Open` without an argument.
std::string DescribeBinding(const Binding& binding) {
    std::string out = binding.component + "." + binding.method;
    if (std::holds_alternative<std::monostate>(binding.arg)) return out;
    // Appended piece by piece: GCC 12 misreads "(" + text + ")" as an overlapping copy.
    out.append(1, '(').append(ArgText(binding.arg)).append(1, ')');
    return out;
}

void LoadBinding(Binding& out, const Json& j, LoadContext& ctx, ArgKind dynamic) {
    if (!j.is_object())
        throw FieldError{
            "expected a binding {\"target\", \"component\", \"method\", \"arg\"}, got " +
            JsonTypeName(j)};
    // Unknown keys are refused because a misspelt "arg" would otherwise load as a binding without
    // an argument.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
            it.key() != "arg")
            throw FieldError{"unknown binding field \"" + it.key() +
                             "\" (one of: target, component, method, arg)"};
    const std::string path = RequiredString(j, "target");
    out.component = RequiredString(j, "component");
    out.method = RequiredString(j, "method");
    out.arg = j.contains("arg") ? LoadArg(j["arg"]) : MethodArg{};
    // Drops the target of an earlier load, so `out` cannot pair the new method with the old object
    // while the path is unresolved.
    out.target.Reset();
    if (std::string error = ValidateSignature(out, dynamic, nullptr); !error.empty())
        throw FieldError{error};
    // The callback keeps `out` by reference, so the Binding must stay alive at the same address
    // until it has run. The string it returns is the error, empty on success.
    ctx.ResolveObject(path, [&out, dynamic](GameObject& go) -> std::string {
        out.target = &go;
        // Comes after the assignment because ValidateBinding checks the component only on a set
        // target.
        return ValidateBinding(out, dynamic);
    });
}

// Writes the same four names that LoadBinding accepts. Numbers are widened to long long and
// double, and a missing argument leaves "arg" as a default FieldValue instead of dropping the
// entry.
FieldValue BindingValue(const Binding& binding) {
    FieldStruct out;
    out.emplace_back("target", Codec<Ref<GameObject>>::Get(binding.target));
    out.emplace_back("component", FieldValue{binding.component});
    out.emplace_back("method", FieldValue{binding.method});
    FieldValue arg;
    if (auto* i = std::get_if<int>(&binding.arg))
        arg.value = static_cast<long long>(*i);
    else if (auto* f = std::get_if<float>(&binding.arg))
        arg.value = static_cast<double>(*f);
    else if (auto* s = std::get_if<std::string>(&binding.arg))
        arg.value = *s;
    out.emplace_back("arg", std::move(arg));
    return {std::move(out)};
}

}  // namespace dovo
