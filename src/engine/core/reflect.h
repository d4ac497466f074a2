/*
 * Builds tables of type-erased closures that write JSON into members and read members out as
 * FieldValue. Register adds a TypeInfo and passes a TypeBuilder to T::Reflect; the builder
 * captures member pointers in load and get closures, which call the Codec chosen at compile time
 * for the member's type. Codecs nest through lists and structs, and bad data is reported by
 * throwing FieldError, to which each enclosing list or struct adds its index or key. Object
 * references go through the LoadContext and may be filled in after Load returns, so loaded members
 * must stay at their addresses until then.
 */
#pragma once
// Registration builders and the codecs that move field values between scene data and
// components. Include this in the .cpp that holds a DOVO_REFLECT block.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

namespace dovo {

// ----- enums ---------------------------------------------------------------------------------

template <class E>
struct EnumNames {
    // A function-local static gives each enum type one table, created on first use, so
    // registration does not depend on the order in which globals are initialized.
    static std::vector<std::pair<std::string, long long>>& Table() {
        static std::vector<std::pair<std::string, long long>> table;
        return table;
    }
};
/// Names an enum's values for data ("Bottom" or 1) and queries; call once, e.g. from Reflect.
template <class E>
void RegisterEnum(std::initializer_list<std::pair<const char*, E>> values) {
    auto& table = EnumNames<E>::Table();
    // A later call for the same enum keeps the first table, so several Reflect functions that
    // share an enum can each register it without doubling its names.
    if (!table.empty()) return;
    for (auto& [name, value] : values) table.emplace_back(name, static_cast<long long>(value));
}

// ----- structs inside components (e.g. a list of banner configurations) -----------------------

template <class S>
class StructBuilder;
// Selects the struct codec for a type whose static Reflect accepts a StructBuilder of that type.
template <class S>
concept ReflectedStruct = requires(StructBuilder<S>& b) {
    S::Reflect(b);
};

// Left undefined on purpose of selection: a member type that matches no specialization fails to
// compile when it is registered. Enable is the slot that the enable_if specializations use.
template <class T, class Enable = void>
struct Codec;
// Declared early because the builders take its address before its definition further down.
template <class T>
std::string TypeNameOf();

std::string JsonTypeName(const Json& j);
/// True for a number that a float holds without overflow (finite, within its range).
bool JsonFitsFloat(const Json& j);

template <class T>
struct NumberCodec {
    static void Load(T& out, const Json& j, LoadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            // bool is also an integral type, so it is handled before the integral branch. The
            // numbers 0 and 1 are refused here.
            if (!j.is_boolean()) throw FieldError{"expected true or false, got " + JsonTypeName(j)};
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            // Range-checked before any cast: converting a value that does not fit is undefined.
            const auto outOfRange = [&] {
                return FieldError{"number " + j.dump() + " is out of range"};
            };
            // Must come before the signed branch: is_number_integer is true for unsigned values
            // too, and one above the range of long long would turn negative when read as signed.
            // For an 8-bit signed target, 300 stops here as out of range.
            if (j.is_number_unsigned()) {
                const auto u = j.get<unsigned long long>();
                if (!std::in_range<T>(u)) throw outOfRange();
                out = static_cast<T>(u);
                return;
            }
            long long v = 0;
            if (j.is_number_integer()) {
                v = j.get<long long>();
            } else if (j.is_number_float() && std::trunc(j.get<double>()) == j.get<double>()) {
                // Only whole floats arrive here: 3.0 is accepted and 3.5 is refused below. The
                // bounds lie just inside the range of long long, about 9.22e18 either way, so the
                // cast is defined. Infinity passes the whole-number test and is stopped by them.
                const double d = j.get<double>();
                if (d < -9.2e18 || d > 9.2e18) throw outOfRange();
                v = static_cast<long long>(d);
            } else {
                throw FieldError{"expected a whole number, got " + JsonTypeName(j)};
            }
            if (!std::in_range<T>(v)) throw outOfRange();
            out = static_cast<T>(v);
        } else {
            if (!j.is_number()) throw FieldError{"expected a number, got " + JsonTypeName(j)};
            // The limit is tested on the double, before narrowing: for a float target 1e39 is
            // refused, while 0.1 is merely rounded to the nearest float.
            const double d = j.get<double>();
            if (!std::isfinite(d) ||
                std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                throw FieldError{"number " + j.dump() + " is out of range"};
            out = static_cast<T>(d);
        }
    }
    // Integers widen to long long and floating-point values to double, so readers of a FieldValue
    // need not know the member's exact width.
    static FieldValue Get(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return {v};
        else if constexpr (std::is_integral_v<T>)
            return {static_cast<long long>(v)};
        else
            return {static_cast<double>(v)};
    }
};
template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T>>> : NumberCodec<T> {};

template <>
struct Codec<std::string> {
    static void Load(std::string& out, const Json& j, LoadContext&);
    static FieldValue Get(const std::string& v) { return {v}; }
};
template <>
struct Codec<Vec2> {
    static void Load(Vec2& out, const Json& j, LoadContext&);
    static FieldValue Get(const Vec2& v) { return {v}; }
};
template <>
struct Codec<Vec3> {
    static void Load(Vec3& out, const Json& j, LoadContext&);
    static FieldValue Get(const Vec3& v) { return {v}; }
};
template <>
struct Codec<Vec4> {
    static void Load(Vec4& out, const Json& j, LoadContext&);
    static FieldValue Get(const Vec4& v) { return {v}; }
};
template <>
struct Codec<Color> {
    static void Load(Color& out, const Json& j, LoadContext&);
    static FieldValue Get(const Color& v) { return {v}; }
};
template <>
struct Codec<TemplateRef> {
    static void Load(TemplateRef& out, const Json& j, LoadContext& ctx);
    // A set reference reads as "@" and the template's name; one that tests false reads as an empty
    // string.
    static FieldValue Get(const TemplateRef& v) { return {v ? "@" + v->name() : std::string()}; }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Load(E& out, const Json& j, LoadContext&) {
        const auto& table = EnumNames<E>::Table();
        if (j.is_string()) {
            // Names must match exactly, including case.
            for (const auto& [name, value] : table)
                if (name == j.get<std::string>()) {
                    out = static_cast<E>(value);
                    return;
                }
            std::string names;
            for (const auto& [name, value] : table) names += (names.empty() ? "" : ", ") + name;
            throw FieldError{"unknown value \"" + j.get<std::string>() + "\" (one of: " + names +
                             ")"};
        }
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            // An enum with no registered names takes any integer. Once names exist the number must
            // be among them: with values 0 and 1 registered, 2 is refused.
            bool known = table.empty();
            for (const auto& entry : table) known = known || entry.second == v;
            if (!known) throw FieldError{"no value numbered " + std::to_string(v)};
            out = static_cast<E>(v);
            return;
        }
        throw FieldError{"expected a name or a number, got " + JsonTypeName(j)};
    }
    static FieldValue Get(const E& v) {
        // The number as text is the fallback name, so an unregistered 7 reads as "7". If two names
        // share a value, the later one in the table wins, because the loop does not stop at a
        // match.
        EnumValue out{std::to_string(static_cast<long long>(v)), static_cast<long long>(v)};
        for (const auto& [name, value] : EnumNames<E>::Table())
            if (value == static_cast<long long>(v)) out.name = name;
        return {out};
    }
};

/// A routine's handle is run-time state; queries read "running" or none.
template <>
struct Codec<RoutineHandle> {
    // Load has to exist even though it just throws: the builders' Add tests fromData at run time,
    // so its call to Load is compiled for State members too.
    static void Load(RoutineHandle&, const Json&, LoadContext&) {
        throw FieldError{"a routine is run-time state, not data"};
    }
    static std::string Name() { return "routine"; }
    static FieldValue Get(const RoutineHandle& h) {
        // A handle that is not running gives an empty FieldValue, whether or not it was ever
        // started.
        if (!h.IsRunning()) return {};
        return {EnumValue{"running", 1}};
    }
};

template <class T>
struct Codec<Ref<T>> {
    static void Load(Ref<T>& out, const Json& j, LoadContext& ctx) {
        // Null clears the reference at once, without a lookup.
        if (j.is_null()) {
            out.Reset();
            return;
        }
        if (!j.is_string())
            throw FieldError{"expected the path of an object (a string) or null, got " +
                             JsonTypeName(j)};
        std::string path = j.get<std::string>();
        // The callback may run after this Load has returned, so it holds its own copy of the path.
        // It holds the member by reference, which is why the owner must not move or be destroyed
        // before references are resolved. The returned string is the error text; an empty one
        // means success.
        ctx.ResolveObject(path, [&out, path](GameObject& go) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = &go;
            } else if constexpr (std::is_same_v<T, Transform>) {
                out = &go.transform();
            } else {
                // Takes the first living component of type T on the object. If there is none the
                // member is left as it was, and the message reads like: object "HUD/Score" has no
                // Text.
                T* c = go.GetComponent<T>();
                if (!c) return "object \"" + path + "\" has no " + T::StaticType().name;
                out = c;
            }
            return {};
        });
    }
    static FieldValue Get(const Ref<T>& r) {
        RefValue v;
        // None has to be tested first: a Ref also tests false when it was never set, so the next
        // check alone would report it as destroyed.
        if (r.IsNone())
            v.state = RefValue::State::None;
        else if (!r)
            v.state = RefValue::State::Destroyed;
        else {
            v.state = RefValue::State::Live;
            v.target = r.Get();
        }
        return {v};
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Load(std::vector<T>& out, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) throw FieldError{"expected a list, got " + JsonTypeName(j)};
        // Data replaces the list instead of merging with it. Without the clear, a struct element
        // whose data omits a key would keep the value of the old element at that index.
        out.clear();
        out.resize(j.size());  // sized once: deferred references keep element addresses
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                Codec<T>::Load(out[i], j[i], ctx);
            } catch (const FieldError& e) {
                // Each level puts its own position in front, so a bad "size" in the third element
                // reads "[2]: size: expected a number, got ...".
                throw FieldError{"[" + std::to_string(i) + "]: " + e.message};
            }
        }
    }
    static FieldValue Get(const std::vector<T>& v) {
        FieldList list;
        list.reserve(v.size());
        for (const auto& e : v) list.push_back(Codec<T>::Get(e));
        return {std::move(list)};
    }
};

/// Field tables of plain structs; shared by struct codecs.
struct StructFields {
    std::vector<FieldInfo> fields;
};
template <class S>
const StructFields& StructInfo();

template <class S>
class StructBuilder {
public:
    explicit StructBuilder(StructFields& info) : info_(info) {}
    /// A field the scene fills in, by name; also queryable.
    template <class M>
    StructBuilder& Field(std::string name, M S::*member) {
        // Field and State differ only in this flag, which decides whether a load closure is made.
        return Add(std::move(name), member, true);
    }
    /// Run-time state: queryable, never read from data.
    template <class M>
    StructBuilder& State(std::string name, M S::*member) {
        return Add(std::move(name), member, false);
    }

private:
    // The closures capture the member pointer, not an object, so one table serves all instances of
    // S. The owner passed to them must be the address of an S, because a void pointer carries no
    // type to check.
    template <class M>
    StructBuilder& Add(std::string name, M S::*member, bool fromData) {
        FieldInfo f;
        f.name = std::move(name);
        // Stored as a function and not called yet: an enum whose names are registered later would
        // otherwise be fixed as "enum()".
        f.typeName = &TypeNameOf<M>;
        f.fromData = fromData;
        // For run-time state load stays empty, and the struct codec tests for that before calling
        // it.
        if (fromData)
            f.load = [member](void* owner, const Json& j, LoadContext& ctx) {
                Codec<M>::Load(static_cast<S*>(owner)->*member, j, ctx);
            };
        f.get = [member](const void* owner) {
            return Codec<M>::Get(static_cast<const S*>(owner)->*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    StructFields& info_;
};

template <class S>
const StructFields& StructInfo() {
    // Reflect runs once per struct type, on first use, and the finished table is then shared and
    // constant. The builder refers to the local fields, so it must not be kept after Reflect
    // returns.
    static const StructFields info = [] {
        StructFields fields;
        StructBuilder<S> builder(fields);
        S::Reflect(builder);
        return fields;
    }();
    return info;
}

template <ReflectedStruct S>
struct Codec<S> {
    static void Load(S& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) throw FieldError{"expected an object, got " + JsonTypeName(j)};
        const auto& info = StructInfo<S>();
        // The walk follows the keys in the data, not the fields of the struct, so a field the data
        // omits keeps its current value. An error part way through leaves the keys already handled
        // in place.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* field = nullptr;
            for (const auto& f : info.fields)
                if (f.name == it.key()) field = &f;
            if (!field) throw FieldError{"unknown field \"" + it.key() + "\""};
            // Kept apart from the unknown-field error, so the message tells a misspelt key from
            // one that exists but cannot be set by data.
            if (!field->fromData || !field->load)
                throw FieldError{"field \"" + it.key() + "\" is run-time state, not data"};
            try {
                field->load(&out, it.value(), ctx);
            } catch (const FieldError& e) {
                throw FieldError{it.key() + ": " + e.message};
            }
        }
    }
    static FieldValue Get(const S& v) {
        // Run-time state is included, so the result can contain names that Load would refuse. The
        // order is that of the calls in Reflect.
        FieldStruct out;
        for (const auto& f : StructInfo<S>().fields) out.emplace_back(f.name, f.get(&v));
        return {std::move(out)};
    }
};

template <class T>
struct IsRef : std::false_type {};
// Target gives TypeNameOf the type inside the Ref, which it needs to build a name such as
// "ref<Text>".
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

/// How a field's value is written in data, for tools ("float", "list<ref<Text>>",
/// "enum(Normal|Bold)"); a codec of another kind of value names it with a static Name().
/// Called once registration is done: it may name other types.
template <class T>
std::string TypeNameOf() {
    // Tested first so a codec's own name wins over the general rules below; RoutineHandle reads as
    // "routine" this way.
    if constexpr (requires { Codec<T>::Name(); })
        return Codec<T>::Name();  // a codec's own word
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_enum_v<T>) {
        // Enum values are joined in registration order, and an enum without names gives "enum()".
        std::string names;
        for (const auto& [name, value] : EnumNames<T>::Table())
            names += (names.empty() ? "" : "|") + name;
        return "enum(" + names + ")";
    } else if constexpr (std::is_integral_v<T>)
        return "int";
    else if constexpr (std::is_floating_point_v<T>)
        return "float";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, Vec2>)
        return "vec2";
    else if constexpr (std::is_same_v<T, Vec3>)
        return "vec3";
    else if constexpr (std::is_same_v<T, Vec4>)
        return "vec4";
    else if constexpr (std::is_same_v<T, Color>)
        return "color";
    else if constexpr (std::is_same_v<T, TemplateRef>)
        return "template";
    else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // GameObject is not a component and has no StaticType, so its name is written out here.
        if constexpr (std::is_same_v<Target, GameObject>)
            return "ref<GameObject>";
        else
            return "ref<" + Target::StaticType().name + ">";
    } else if constexpr (IsList<T>::value)
        return "list<" + TypeNameOf<typename T::value_type>() + ">";
    else if constexpr (ReflectedStruct<T>) {
        // Member names are resolved recursively, giving for example "struct{size: int, items:
        // list<string>}". State members are listed as well.
        std::string fields;
        for (const auto& f : StructInfo<T>().fields)
            fields += (fields.empty() ? "" : ", ") + f.name + ": " + f.typeName();
        return "struct{" + fields + "}";
    } else
        return "value";
}

// ----- component type builder ----------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Only a pointer to the base's TypeInfo is stored; its fields and methods are not copied
        // into this table.
        info_.base = &B::StaticType();
        return *this;
    }
    /// A field the scene fills in, by name; also queryable.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        // C is deduced apart from T because a pointer to an inherited member has the type of the
        // class that declares it. Add then checks that C is T or one of its bases.
        return Add(std::move(name), member, true);
    }
    /// Run-time state: queryable, never read from data.
    template <class M, class C>
    TypeBuilder& State(std::string name, M C::*member) {
        return Add(std::move(name), member, false);
    }
    /// A static variable of the class; queryable as Type.name.
    template <class V>
    TypeBuilder& Static(std::string name, V* variable) {
        // The closure captures the variable's address and ignores its owner argument, so no
        // instance is needed to read it. The variable must live as long as the table. With no load
        // closure, data cannot set it.
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &TypeNameOf<V>;
        f.fromData = false;
        f.get = [variable](const void*) { return Codec<V>::Get(*variable); };
        info_.statics.push_back(std::move(f));
        return *this;
    }
    /// A value read and written through functions (e.g. a behaviour's enabled flag).
    template <class V>
    TypeBuilder& Property(std::string name, V (*get)(const T&), void (*set)(T&, V)) {
        // V may be a reference such as const std::string&, so the name, the codec and the
        // temporary use the plain type. A null setter leaves the property readable but closed to
        // data.
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &TypeNameOf<std::remove_cvref_t<V>>;
        f.fromData = set != nullptr;
        if (set)
            f.load = [set](void* owner, const Json& j, LoadContext& ctx) {
                // Data is decoded into a temporary first, so a value that fails to load throws
                // before the setter runs and the component is left alone.
                std::remove_cvref_t<V> value{};
                Codec<std::remove_cvref_t<V>>::Load(value, j, ctx);
                set(*static_cast<T*>(static_cast<Component*>(owner)), value);
            };
        f.get = [get](const void* owner) {
            return Codec<std::remove_cvref_t<V>>::Get(
                get(*static_cast<const T*>(static_cast<const Component*>(owner))));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class C>
    TypeBuilder& Method(std::string name, R (C::*fn)()) {
        // Wraps the method in the same signature as those with an argument, and ignores the
        // argument it is given.
        return AddMethod(std::move(name), ArgKind::None, [fn](T& self, const MethodArg&) {
            return CallResult(self, [&] { return (self.*fn)(); });
        });
    }
    template <class R, class C, class A>
    TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        // References and const are stripped first, so a method taking const std::string& binds as
        // String. Other types, such as bool or double, map to None and stop the build at the
        // assertion.
        constexpr ArgKind kind = std::is_same_v<Arg, int>           ? ArgKind::Int
                                 : std::is_same_v<Arg, float>       ? ArgKind::Float
                                 : std::is_same_v<Arg, std::string> ? ArgKind::String
                                                                    : ArgKind::None;
        static_assert(kind != ArgKind::None,
                      "bindable methods take no argument, or one int, float or string");
        return AddMethod(std::move(name), kind, [fn](T& self, const MethodArg& arg) {
            // The argument passed in must hold the type recorded in kind, because std::get asks
            // for exactly that one.
            return CallResult(self, [&] { return (self.*fn)(std::get<Arg>(arg)); });
        });
    }

private:
    template <class F>
    static void CallResult(T& self, F&& call) {
        using R = decltype(call());
        // Calling a method that returns a Routine only yields the routine; StartCoroutine hands it
        // to the component to run. Other return values are dropped. Since the test is made at
        // compile time, T needs StartCoroutine only if it binds such a method.
        if constexpr (std::is_same_v<R, Routine>)
            self.StartCoroutine(call());
        else
            call();
    }
    template <class M, class C>
    TypeBuilder& Add(std::string name, M C::*member, bool fromData) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = &TypeNameOf<M>;
        f.fromData = fromData;
        if (fromData)
            f.load = [member](void* owner, const Json& j, LoadContext& ctx) {
                // The owner pointer was made from a Component pointer, so it is cast back to
                // Component before going down to T. A direct cast from void to T would give a
                // wrong address if Component were not at the start of T.
                Codec<M>::Load(static_cast<T*>(static_cast<Component*>(owner))->*member, j, ctx);
            };
        f.get = [member](const void* owner) {
            return Codec<M>::Get(
                static_cast<const T*>(static_cast<const Component*>(owner))->*member);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class F>
    TypeBuilder& AddMethod(std::string name, ArgKind kind, F fn) {
        MethodInfo m;
        m.name = std::move(name);
        m.arg = kind;
        // The downcast is unchecked: the caller must pass a component that really is a T, as found
        // through this TypeInfo or a derived type's.
        m.call = [fn](Component& c, const MethodArg& arg) { fn(static_cast<T&>(c), arg); };
        info_.methods.push_back(std::move(m));
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
const TypeInfo& Registry::Register(std::string name) {
    TypeInfo& info = Add(std::move(name));
    // An abstract type, or one without a default constructor, keeps an empty create and still gets
    // its fields and methods listed.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    // FrameHooks is optional, and a class that does not declare its own takes the one it inherits,
    // if there is one.
    if constexpr (requires { T::FrameHooks(); }) info.frameHooks = T::FrameHooks();
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
    return info;
}

}  // namespace dovo
