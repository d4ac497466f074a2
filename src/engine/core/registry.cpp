/*
 * Keeps component types in a table by name, finds their members, converts method arguments and
 * describes the table as JSON. Each type points to its base, and member lookups and the ancestry
 * test walk that chain from the derived end. Entries live on the heap and are handed out by
 * address, so the address is a type's identity while the name is only a key.
 */
#include "engine/core/registry.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace dovo {

// Only lossless shapes are accepted between numbers, and strings are never parsed into numbers.
// For an Int method 2.0f becomes 2, while 2.5f is refused; NaN is refused too, because it never
// equals its own floor.
bool ConvertArg(const MethodInfo& method, const MethodArg& in, MethodArg& out) {
    switch (method.arg) {
        case ArgKind::None:
            out = std::monostate{};
            return std::holds_alternative<std::monostate>(in);
        case ArgKind::Int:
            if (auto* i = std::get_if<int>(&in)) {
                out = *i;
                return true;
            }
            // Whole and in range: converting a float that does not fit an int is undefined.
            if (auto* f = std::get_if<float>(&in);
                f && std::floor(*f) == *f && *f >= -2147483648.0f && *f < 2147483648.0f) {
                out = static_cast<int>(*f);
                return true;
            }
            return false;
        case ArgKind::Float:
            if (auto* i = std::get_if<int>(&in)) {
                // Large ints are rounded to the nearest float rather than refused: 16777217
                // arrives as 16777216.
                out = static_cast<float>(*i);
                return true;
            }
            if (auto* f = std::get_if<float>(&in)) {
                out = *f;
                return true;
            }
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) {
                out = *s;
                return true;
            }
            return false;
    }
    return false;
}

// The nearest type wins, so a field in a derived class hides one of the same name in its base. The
// result points into the type's vector and stays valid only while that vector is not changed.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const FieldInfo* TypeInfo::FindStatic(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->statics)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

// Compares addresses, not names, so two types sharing a name stay distinct. A type counts as being
// itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

Registry& Registry::Get() {
    // Built on first use, because DOVO_REFLECT registers types from static initializers, whose
    // order across source files is not fixed.
    static Registry registry;
    return registry;
}

const TypeInfo* Registry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

// Follows the map, so the order is by name; types kept apart for a taken name are left out.
std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, type] : types_) out.push_back(type.get());
    return out;
}

TypeInfo& Registry::Add(std::string name) {
    // The key is copied here, which leaves name intact for the move or the log message below.
    auto& slot = types_[name];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = std::move(name);
        return *slot;
    }
    // Two classes of one name (in different namespaces): merging them would let one class's
    // fields and factory act on the other, so the second is kept apart, unreachable by name.
    LogError("registry: two component types are named \"" + name +
             "\"; only the first is found by name");
    // The vector holds pointers, so the reference returned here survives later growth of the list.
    auto& apart = apart_.emplace_back(std::make_unique<TypeInfo>());
    apart->name = std::move(name);
    return *apart;
}

namespace detail {
std::string ShortName(std::string_view qualified) {
    // The last separator decides: "a::b::Gate" gives "Gate", and a name without one is returned
    // whole.
    auto pos = qualified.rfind("::");
    return std::string(pos == std::string_view::npos ? qualified : qualified.substr(pos + 2));
}
}  // namespace detail

namespace {

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
    }
    return "none";
}

Json DescribeFields(const std::vector<FieldInfo>& fields) {
    // Starts as an explicit array so that a type without fields yields [] and not null.
    Json out = Json::array();
    for (const auto& f : fields)
        out.push_back({{"name", f.name},
                       {"type", f.typeName ? f.typeName() : std::string("value")},
                       {"data", f.fromData && f.load != nullptr}});
    return out;
}

}  // namespace

Json DescribeRegistry() {
    Json types = Json::array();
    for (const TypeInfo* t : Registry::Get().All()) {
        Json methods = Json::array();
        for (const auto& m : t->methods)
            methods.push_back({{"name", m.name}, {"arg", ArgKindName(m.arg)}});
        // Lists only what the type itself declares; a reader follows "base" to collect inherited
        // members.
        types.push_back({{"name", t->name},
                         {"base", t->base ? Json(t->base->name) : Json(nullptr)},
                         {"creatable", static_cast<bool>(t->create)},
                         {"fields", DescribeFields(t->fields)},
                         {"statics", DescribeFields(t->statics)},
                         {"methods", std::move(methods)}});
    }
    return {{"types", std::move(types)}};
}

}  // namespace dovo
