// Scripted play: `drive`, `goto`, `place`, `leave`, `print vehicle`, `print control-scheme`,
// and the `kinematic` property of queried objects.
#include <optional>
#include <string>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_automation.h"

namespace dovo {
namespace {

// Throws instead of returning, and [[noreturn]] tells the compiler so. That is why Number can end
// on this call without a return value.
[[noreturn]] void Fail(const std::string& message) { throw ScriptFailure{message, 1}; }

// Accepts a word only if all of it is a number. std::stof stops at the first character it can't
// use, so "12abc" would parse as 12; comparing used (2) with the word's length (5) rejects it. A
// word that makes std::stof throw, being no number or out of range, falls through to the same
// failure message.
float Number(const ScriptWord& word, const char* what) {
    try {
        std::size_t used = 0;
        const float v = std::stof(word.text, &used);
        if (used == word.text.size()) return v;
    } catch (...) {
    }
    Fail(std::string(what) + ": \"" + word.text + "\" is not a number");
}

void Drive(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.size() < 2 || args.size() > 3) Fail("usage: drive THROTTLE STEER [BRAKE]");
    const float brake = args.size() == 3 ? Number(args[2], "drive") : 0.0f;
    vehicle_automation::Drive(ctx.world(), Number(args[0], "drive"), Number(args[1], "drive"), brake);
}

void Goto(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.empty() || args.size() > 2) Fail("usage: goto TAG [N]");
    int n = 0;
    if (args.size() == 2) {
        const float v = Number(args[1], "goto");
        // The round trip through int drops the fraction: 2.5 becomes 2 and no longer equals v, so
        // it is refused, while 3 comes back as 3 and passes.
        if (v < 0 || v != static_cast<float>(static_cast<int>(v))) Fail("goto: N must be a whole number from 0");
        n = static_cast<int>(v);
    }
    std::string error;
    if (!vehicle_automation::Goto(ctx.world(), args[0].text, n, error)) Fail("goto: " + error);
}

void Place(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.size() < 3 || args.size() > 4) Fail("usage: place X Y Z [YAW]");
    const Vec3 p{Number(args[0], "place"), Number(args[1], "place"), Number(args[2], "place")};
    // Stays empty when YAW is left out, so that Place can tell "no yaw given" from a yaw of 0.
    std::optional<float> yaw;
    if (args.size() == 4) yaw = Number(args[3], "place");
    std::string error;
    if (!vehicle_automation::Place(ctx.world(), p, yaw, error)) Fail("place: " + error);
}

void Leave(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (!args.empty()) Fail("usage: leave");
    std::string error;
    if (!vehicle_automation::Leave(ctx.world(), error)) Fail("leave: " + error);
}

const ScriptRegistration kRegistered([] {
    RegisterScriptCommand("drive", Drive);
    RegisterScriptCommand("goto", Goto);
    RegisterScriptCommand("place", Place);
    RegisterScriptCommand("leave", Leave);
    RegisterScriptQuery("vehicle", [](ScriptContext& ctx, const std::vector<ScriptWord>& args) {
        if (!args.empty()) Fail("print vehicle takes no further words");
        return QueryResult{vehicle_automation::PrintVehicle(ctx.world()), {}};
    });
    RegisterScriptQuery("control-scheme", [](ScriptContext&, const std::vector<ScriptWord>& args) {
        if (!args.empty()) Fail("print control-scheme takes no further words");
        return QueryResult{std::to_string(vehicle_automation::ControlSchemeValue()), {}};
    });
    // Finds the body from whichever kind of object was queried: the body itself, a game object, or
    // another component, whose game object is then searched. The last case takes the target to be
    // a Component without checking. With no body there is no value, which differs from "false".
    RegisterPropReader("kinematic", [](Object& target) -> std::optional<std::string> {
        Rigidbody* body = dynamic_cast<Rigidbody*>(&target);
        if (!body) {
            GameObject* go = dynamic_cast<GameObject*>(&target);
            if (!go) go = &static_cast<Component&>(target).gameObject();
            body = go->GetComponent<Rigidbody>();
        }
        if (!body) return std::nullopt;
        return body->isKinematic ? "true" : "false";
    });
});

}  // namespace
}  // namespace dovo
