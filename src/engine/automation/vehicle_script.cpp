// Scripted play: `drive`, `goto`, `place`, `leave`, `print vehicle`, `print control-scheme`,
// and the `kinematic` property of queried objects.
#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "engine/automation/automation.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_automation.h"

namespace dovo {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw ScriptFailure{message, 1}; }

// Positions and headings far beyond any level, yet well inside a float.
constexpr double kMaxCoordinate = 1e6;

// Parses one word within min to max, or fails with a message that begins with the command's name.
// For example `drive 2 0` ends in `drive: "2" is not a number from -1 to 1`.
float Number(const ScriptWord& word, const char* what, double min, double max) {
    const auto v = ScriptNumber(word, min, max);
    if (!v)
        Fail(std::string(what) + ": \"" + word.text + "\" is not a number from " +
             FormatNumber(min) + " to " + FormatNumber(max));
    return static_cast<float>(*v);
}

// Throttle and steer run from -1 to 1, the brake from 0 to 1, with 0 when it is left out. All the
// words are parsed before the vehicle is touched, so a bad one leaves the controls as they were.
void Drive(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.size() < 2 || args.size() > 3) Fail("usage: drive THROTTLE STEER [BRAKE]");
    const float brake = args.size() == 3 ? Number(args[2], "drive", 0, 1) : 0.0f;
    vehicle_automation::Drive(ctx.world(), Number(args[0], "drive", -1, 1),
                              Number(args[1], "drive", -1, 1), brake);
}

void Goto(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.empty() || args.size() > 2) Fail("usage: goto TAG [N]");
    int n = 0;
    if (args.size() == 2) {
        const auto v = ScriptNumber(args[1], 0, INT32_MAX);
        // The range check keeps the cast to int defined, and the trunc comparison turns away
        // fractions such as 1.5 that the cast would silently cut to 1.
        if (!v || *v != std::trunc(*v)) Fail("goto: N must be a whole number from 0");
        n = static_cast<int>(*v);
    }
    // On a false return the text in `error` becomes the script's failure message unchanged; Place
    // and Leave work the same way.
    std::string error;
    if (!vehicle_automation::Goto(ctx.world(), args[0].text, n, error)) Fail(error);
}

void Place(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (args.size() < 3 || args.size() > 4) Fail("usage: place X Y Z [YAW]");
    // The yaw goes through this lambda too, so it has the same limits as a position.
    const auto coordinate = [&](std::size_t i) {
        return Number(args[i], "place", -kMaxCoordinate, kMaxCoordinate);
    };
    // Braces evaluate their elements from left to right, so with several bad coordinates the first
    // one is reported.
    const Vec3 p{coordinate(0), coordinate(1), coordinate(2)};
    // Kept optional so that a missing YAW stays distinct from a heading of 0.
    std::optional<float> yaw;
    if (args.size() == 4) yaw = coordinate(3);
    std::string error;
    if (!vehicle_automation::Place(ctx.world(), p, yaw, error)) Fail(error);
}

void Leave(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (!args.empty()) Fail("usage: leave");
    std::string error;
    if (!vehicle_automation::Leave(ctx.world(), error)) Fail(error);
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
    RegisterScriptQuery("control-scheme", [](ScriptContext& ctx,
                                             const std::vector<ScriptWord>& args) {
        if (!args.empty()) Fail("print control-scheme takes no further words");
        return QueryResult{std::to_string(vehicle_automation::ControlSchemeValue(ctx.world())), {}};
    });
    // Accepts a Rigidbody, its game object or another component on that object. The static_cast
    // relies on a target that is not a GameObject being a Component.
    RegisterPropReader("kinematic", [](Object& target) -> std::optional<std::string> {
        Rigidbody* body = dynamic_cast<Rigidbody*>(&target);
        if (!body) {
            GameObject* go = dynamic_cast<GameObject*>(&target);
            if (!go) go = &static_cast<Component&>(target).gameObject();
            body = go->GetComponent<Rigidbody>();
        }
        // No body at all gives no value, which is different from "false", a body that is not
        // kinematic.
        if (!body) return std::nullopt;
        return body->isKinematic ? "true" : "false";
    });
});

}  // namespace
}  // namespace dovo
