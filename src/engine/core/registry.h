#pragma once
// The component registry: every component type registers its name, its fields and its bindable
// methods once, next to the class. The scene loader fills fields from data through it, delayed
// calls resolve method names through it, and the scripted-play queries read fields through it.
//
//   class Gate : public Behaviour {
//       DOVO_COMPONENT(Gate)
//       float openTime = 2;        // filled by the scene
//       void Open();
//   };
//   DOVO_REFLECT(Gate, type) {
//       type.Base<Behaviour>().Field("openTime", &Gate::openTime).Method("Open", &Gate::Open);
//   }
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace dovo {

class Component;
class GameObject;
class Object;
using Json = nlohmann::json;

/// A reference as the queries see it.
struct RefValue {
    enum class State { None, Destroyed, Live };
    State state = State::None;
    Object* target = nullptr;  // a GameObject or a Component when Live
};
struct EnumValue {
    std::string name;
    long long number = 0;
};
struct FieldValue;
struct FieldEntry;
using FieldList = std::vector<FieldValue>;
// Entries are a named struct rather than a std::pair: a pair of a type still being defined is
// instantiated too early for clang.
using FieldStruct = std::vector<FieldEntry>;
struct FieldValue {
    std::variant<std::monostate, bool, long long, double, std::string, Vec2, Vec3, Vec4, Color,
                 EnumValue, RefValue, FieldList, FieldStruct>
        value;
};
/// One field of a group value: its name and value.
struct FieldEntry {
    FieldEntry(std::string name, FieldValue v) : first(std::move(name)), second(std::move(v)) {}
    std::string first;
    FieldValue second;
};

class Template;

/// What a field load needs from the loader: deferred reference resolution and templates.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// Resolves `path` once every object of the file exists, then calls `assign` with the
    /// object (never null); `assign` returns an error message or an empty string.
    virtual void ResolveObject(const std::string& path,
                               std::function<std::string(GameObject&)> assign) = 0;
    /// The template named `name`, or null (the context has then reported the error).
    virtual std::shared_ptr<const Template> FindTemplate(const std::string& name) = 0;
};

/// Thrown by codecs for a value of the wrong shape; the loader adds file, object and field.
struct FieldError {
    std::string message;
};

struct FieldInfo {
    std::string name;
    std::string (*typeName)() = nullptr;  // how data writes the value (see TypeNameOf)
    bool fromData = true;                 // false: run-time state, query only
    std::function<void(void* owner, const Json& value, LoadContext& ctx)> load;
    std::function<FieldValue(const void* owner)> get;
};

enum class ArgKind { None, Int, Float, String };
using MethodArg = std::variant<std::monostate, int, float, std::string>;

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const MethodArg&)> call;
};
/// Converts an argument to what `method` takes; false when it cannot be.
bool ConvertArg(const MethodInfo& method, const MethodArg& in, MethodArg& out);

class Behaviour;
enum FrameHook : unsigned { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
inline constexpr unsigned kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;

namespace detail {
// A hook named through the class is a member of Behaviour itself unless a class on the way
// defines its own.
template <class Hook>
constexpr unsigned IfDefined(Hook, unsigned bit) {
    return std::is_same_v<Hook, void (Behaviour::*)()> ? 0u : bit;
}
}  // namespace detail

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<FieldInfo> statics;
    std::vector<MethodInfo> methods;
    /// Which of FixedUpdate, Update and LateUpdate the class defines (FrameHook bits); the
    /// frame visits a behaviour only for those. All three when the class cannot tell.
    unsigned frameHooks = kAllFrameHooks;

    /// Lookups search this type, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    const FieldInfo* FindStatic(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

class Registry {
public:
    static Registry& Get();
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    /// Registers T under `name` (DOVO_REFLECT does this once per class). A name already taken
    /// is reported in the log and the type is kept apart: Find never returns it.
    template <class T>
    const TypeInfo& Register(std::string name);

private:
    TypeInfo& Add(std::string name);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
    std::vector<std::unique_ptr<TypeInfo>> apart_;  // second types of a taken name
};

/// Every registered type as the scene tools see it, by name: its base, whether data can
/// create it, its fields (how data writes them, whether data may set them), its statics and
/// its bindable methods (the argument they take). Printed by `dovovozuzu --dump-registry`.
Json DescribeRegistry();

namespace detail {
std::string ShortName(std::string_view qualified);
}

}  // namespace dovo

#define DOVO_COMPONENT(T)                                                                    \
public:                                                                                      \
    static const ::dovo::TypeInfo& StaticType();                                             \
    const ::dovo::TypeInfo& Type() const override { return StaticType(); }                   \
    static void Reflect(::dovo::TypeBuilder<T>& type);                                       \
    template <class Self = T>                                                                \
    static unsigned FrameHooks() {                                                           \
        if constexpr (std::is_base_of_v<::dovo::Behaviour, Self>)                            \
            return ::dovo::detail::IfDefined(&Self::FixedUpdate, ::dovo::kFixedUpdateHook) | \
                   ::dovo::detail::IfDefined(&Self::Update, ::dovo::kUpdateHook) |           \
                   ::dovo::detail::IfDefined(&Self::LateUpdate, ::dovo::kLateUpdateHook);    \
        else                                                                                 \
            return 0;                                                                        \
    }                                                                                        \
                                                                                             \
public:

#define DOVO_CONCAT_INNER(a, b) a##b
#define DOVO_CONCAT(a, b) DOVO_CONCAT_INNER(a, b)

/// Defines T's registration; the body that follows fills the builder named `builder`.
#define DOVO_REFLECT(T, builder)                                                      \
    const ::dovo::TypeInfo& T::StaticType() {                                         \
        static const ::dovo::TypeInfo& info =                                         \
            ::dovo::Registry::Get().Register<T>(::dovo::detail::ShortName(#T));       \
        return info;                                                                  \
    }                                                                                 \
    namespace {                                                                       \
    [[maybe_unused]] const ::dovo::TypeInfo& DOVO_CONCAT(dovoRegistered_,             \
                                                         __LINE__) = T::StaticType(); \
    }                                                                                 \
    void T::Reflect(::dovo::TypeBuilder<T>& builder)
