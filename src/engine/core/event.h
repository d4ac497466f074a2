#pragma once
// An event: the bindings the scene data gives, plus listeners that code adds. Buttons hold an
// Event<> (onClick), sliders an Event<float> (onValueChanged); any component may hold one
// (a cutscene's end, for example). In data an event is a list of bindings:
//
//   "onClick": [{"target": "GameManager", "component": "DovovOzuzuGameManager",
//                "method": "OK"}]
//
// For an Event<float>, a binding without "arg" to a method that takes a float receives the
// event's value; every other binding passes its own argument (or none).
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/binding.h"

namespace dovo {

template <class... Args>
class Event {
    static_assert(sizeof...(Args) == 0 ||
                      (sizeof...(Args) == 1 && (std::is_same_v<Args, float> && ...)),
                  "events carry no value or one float");

public:
    using Listener = std::function<void(Args...)>;
    /// Kind of the value the event passes to bindings that leave the argument to it.
    static constexpr ArgKind kDynamic = sizeof...(Args) == 0 ? ArgKind::None : ArgKind::Float;

    /// Calls from data, in order; filled by the scene loader.
    std::vector<Binding> bindings;

    /// Adds a listener, called after the bindings, in the order added. An empty one is ignored.
    void AddListener(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    /// Removes every listener added by code; the data bindings stay.
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    /// Calls every binding, then every listener. Works on copies of both lists, so a call may
    /// add or remove listeners, or destroy the event's owner, without harm.
    void Invoke(Args... args) const { InvokeFrom("event", args...); }
    /// As Invoke; `source` names the owner (an object path) in the log lines of failed calls.
    void InvokeFrom(std::string_view source, Args... args) const {
        const std::vector<Binding> calls = bindings;
        const std::vector<Listener> listeners = listeners_;
        for (const Binding& binding : calls) InvokeBinding(binding, source, MethodArg{args...});
        for (const Listener& listener : listeners) listener(args...);
    }

private:
    std::vector<Listener> listeners_;
};

void LoadBindingList(std::vector<Binding>& out, const Json& data, LoadContext& ctx,
                     ArgKind dynamic);
FieldValue BindingListValue(const std::vector<Binding>& bindings);

template <class... Args>
struct Codec<Event<Args...>, void> {
    static void Load(Event<Args...>& out, const Json& j, LoadContext& ctx) {
        LoadBindingList(out.bindings, j, ctx, Event<Args...>::kDynamic);
    }
    static std::string Name() { return "event"; }
    static FieldValue Get(const Event<Args...>& v) { return BindingListValue(v.bindings); }
};

}  // namespace dovo
