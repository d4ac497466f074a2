// The UI's part of scripted play: `press`, `slide`, and how widgets read in queries.
#include <limits>
#include <optional>
#include <string>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/ui/automation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace dovo {
namespace {

// [[noreturn]] matters to the callers: they use pointers and optionals straight after `if (!x)
// Fail(...)`, so a Fail that returned would let them dereference null.
[[noreturn]] void Fail(const std::string& message) { throw ScriptFailure{message, 1}; }

// The word goes on as a string whether or not it was quoted, and the optional returned is never
// empty. ArgAs in core/binding.cpp can turn such text into the kind a method takes, so "3" equals
// a bound int 3.
std::optional<MethodArg> ScriptArg(const ScriptWord& word) {
    // A quoted word is a string; a bare one is matched as written (numbers match numbers).
    return MethodArg{word.text};
}

// Clicks the button whose binding calls Type.Method, but only when exactly one such button is
// pressable. None or several is a failure, so a script never clicks an arbitrary one of two
// candidates.
void Press(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.empty() || args.size() > 2) Fail("usage: press Type.Method [ARG]");
    const std::string& target = args[0].text;
    // The split is at the first dot: "A.B.C" would give type "A" and method "B.C".
    const auto dot = target.find('.');
    if (dot == std::string::npos) Fail("press: \"" + target + "\" is not Type.Method");
    const std::string type = target.substr(0, dot), method = target.substr(dot + 1);
    if (!Registry::Get().Find(type)) Fail("press: no component type named \"" + type + "\"");
    // Without ARG the filter stays empty, which BindingCalls takes as "whatever argument the
    // binding has"; with two buttons bound to different arguments the script must then name one.
    const auto arg = args.size() == 2 ? ScriptArg(args[1]) : std::nullopt;
    const auto matches = FindButtonsBinding(ctx.world(), type, method, arg);
    // Holds pointers into `matches`, which therefore has to outlive this list and stay unchanged.
    std::vector<const ButtonMatch*> pressable;
    for (const auto& m : matches)
        if (m.pressable()) pressable.push_back(&m);
    if (pressable.size() == 1) {
        pressable.front()->button->Click();
        return;
    }
    // The message counts the pressable buttons but lists every match with its state, so a script
    // author can tell a blocked button from a missing one. Two candidates read as `press Shop.Buy
    // 3: found 2 pressable buttons; PATH (STATE); PATH (STATE)`.
    std::string what = "press " + target + (args.size() == 2 ? " " + args[1].text : "") +
                       ": found " + std::to_string(pressable.size()) + " pressable buttons";
    if (matches.empty()) what += " (no button calls it)";
    for (const auto& m : matches) what += "; " + m.path + " (" + m.state() + ")";
    Fail(what);
}

// Finds the slider through a field that refers to it: type, field, the single live component of
// that type, then the reference held there. Each step fails with its own message, and the slider
// is touched only after VALUE has parsed.
void Slide(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.size() != 2) Fail("usage: slide Type.field VALUE");
    const std::string& target = args[0].text;
    const auto dot = target.find('.');
    if (dot == std::string::npos) Fail("slide: \"" + target + "\" is not Type.field");
    const TypeInfo* type = Registry::Get().Find(target.substr(0, dot));
    if (!type) Fail("slide: no component type named \"" + target.substr(0, dot) + "\"");
    const FieldInfo* field = type->FindField(target.substr(dot + 1));
    if (!field) Fail("slide: " + type->name + " has no field \"" + target.substr(dot + 1) + "\"");
    const auto live = ctx.world().FindComponents(*type, true);
    if (live.size() != 1)
        Fail("slide: there are " + std::to_string(live.size()) + " live " + type->name +
             " components, not one");
    const FieldValue v = field->get(live.front());
    // `ref` is null when the field holds something other than a reference, and its target is used
    // only in the Live state.
    const auto* ref = std::get_if<RefValue>(&v.value);
    Slider* slider =
        ref && ref->state == RefValue::State::Live ? dynamic_cast<Slider*>(ref->target) : nullptr;
    // The field may refer to the slider's game object instead of the slider itself.
    if (!slider && ref && ref->state == RefValue::State::Live)
        if (auto* go = dynamic_cast<GameObject*>(ref->target)) slider = go->GetComponent<Slider>();
    if (!slider) Fail("slide: " + target + " does not refer to a live slider");
    // Limiting the number to the float range keeps the cast below defined, since converting a
    // double beyond that range to float is undefined behaviour.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    const auto number = ScriptNumber(args[1], -kFloatMax, kFloatMax);
    if (!number) Fail("slide: \"" + args[1].text + "\" is not a number");
    const auto value = static_cast<float>(*number);
    // The player's drag fires the change binding even when the value lands where it was.
    slider->SetValueWithoutNotify(value);
    // Passes the value read back from the slider, not the one typed, so listeners hear what the
    // slider actually holds.
    slider->onValueChanged.InvokeFrom(slider->transform().Path(), slider->value());
}

// Looks for a W on the target itself, then on the game object it is or belongs to. A field that
// refers to a Button can thus still answer for the Text beside it. Null means there is none.
template <class W>
W* Widget(Object& target) {
    if (auto* w = dynamic_cast<W*>(&target)) return w;
    if (auto* go = dynamic_cast<GameObject*>(&target)) return go->GetComponent<W>();
    if (auto* c = dynamic_cast<Component*>(&target)) return c->gameObject().GetComponent<W>();
    return nullptr;
}

std::string FormatColor(const Color& c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    return FormatVec(v, 4);
}

const ScriptRegistration kRegistered([] {
    RegisterScriptCommand("press", Press);
    RegisterScriptCommand("slide", Slide);
    RegisterRefDescriber([](Object& target) -> std::optional<std::string> {
        if (auto* c = dynamic_cast<Component*>(&target)) return DescribeWidget(*c);
        return std::nullopt;
    });
    RegisterPropReader("text", [](Object& t) -> std::optional<std::string> {
        if (auto* text = Widget<Text>(t)) return Quote(text->text);
        return std::nullopt;
    });
    // Button is asked before Slider, so an object with both reports the button's state.
    RegisterPropReader("interactable", [](Object& t) -> std::optional<std::string> {
        if (auto* b = Widget<Button>(t))
            return b->interactable() ? "interactable" : "not-interactable";
        if (auto* s = Widget<Slider>(t))
            return s->interactable() ? "interactable" : "not-interactable";
        return std::nullopt;
    });
    RegisterPropReader("fill", [](Object& t) -> std::optional<std::string> {
        if (auto* i = Widget<Image>(t)) return FormatNumber(i->fillAmount());
        return std::nullopt;
    });
    // An object with both an Image and a Text reports the image's colour.
    RegisterPropReader("color", [](Object& t) -> std::optional<std::string> {
        if (auto* i = Widget<Image>(t)) return FormatColor(i->color);
        if (auto* text = Widget<Text>(t)) return FormatColor(text->color);
        return std::nullopt;
    });
});

}  // namespace
}  // namespace dovo
