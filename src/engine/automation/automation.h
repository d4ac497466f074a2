#pragma once
// Extension points of the scripted-play runner. The commands and queries of an engine module
// (the vehicle's `drive`, the ad stand-in's `ads`, ...) register from a file of their own beside
// the runner (vehicle_script.cpp, ...), since scripted play stands above the modules it drives;
// game code registers its own (the autopilot) next to its code. The runner knows them only by
// name. Handlers run on the main thread between frames.
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/format.h"

namespace dovo {

class World;
class SceneManager;
class Store;
class Object;

/// A word of a script line; `quoted` when it was written in double quotes.
struct ScriptWord {
    std::string text;
    bool quoted = false;
};

/// What a handler may use: the world, the scenes, the store, and running frames.
class ScriptContext {
public:
    virtual ~ScriptContext() = default;
    virtual World& world() = 0;
    virtual SceneManager& scenes() = 0;
    virtual Store* store() = 0;
    /// Runs n frames of the virtual clock (1/fps real seconds each).
    virtual void RunFrames(int n) = 0;
    virtual int fps() const = 0;
};

/// Thrown by handlers: a failed command (exit 1) or data that cannot be loaded (exit 2).
struct ScriptFailure {
    std::string message;
    int exitCode = 1;
};

/// A command: `name word...`. Throws ScriptFailure to fail the script.
using CommandHandler = std::function<void(ScriptContext&, const std::vector<ScriptWord>& args)>;
void RegisterScriptCommand(const std::string& name, CommandHandler handler);

/// The value of a query, and for the counted queries the lines printed after it (without the
/// two leading spaces; the runner adds them).
struct QueryResult {
    std::string value;
    std::vector<std::string> lines;
};
/// A query named by its first word (`print vehicle`, `print tween Type.field`).
using QueryHandler =
    std::function<QueryResult(ScriptContext&, const std::vector<ScriptWord>& args)>;
void RegisterScriptQuery(const std::string& name, QueryHandler handler);

/// How a referenced component reads in `print Type.field` (a text widget prints its text, a
/// button whether it is interactable, ...). Returns nothing for types it does not know.
using RefDescriber = std::function<std::optional<std::string>(Object& target)>;
void RegisterRefDescriber(RefDescriber describer);

/// A PROP of `print Type.field.PROP` read off a referenced object or component (text, fill,
/// kinematic, ...). Returns nothing when the target has no such property.
using PropReader = std::function<std::optional<std::string>(Object& target)>;
void RegisterPropReader(const std::string& prop, PropReader reader);

/// `print rect WORD ARG...` for an on-screen thing that is not a UI object (`print rect banner
/// N`, registered by the module that knows it): the value to print, a FormatRect or "none"
/// when it is not shown. Throws ScriptFailure for words it cannot read.
using RectReader = std::function<std::string(ScriptContext&, const std::vector<ScriptWord>& args)>;
void RegisterRectReader(const std::string& word, RectReader reader);

/// The object or component that `Type.field` (or `Type[I].field`) refers to, as the queries
/// resolve it; throws ScriptFailure when the type, the field or a live target is missing.
Object& ResolveFieldTarget(ScriptContext& ctx, const std::string& typeDotField);

/// Registers at static-initialisation time: DOVO_SCRIPT_COMMAND("drive", handler);
struct ScriptRegistration {
    explicit ScriptRegistration(const std::function<void()>& fn) { fn(); }
};

/// The number a script word holds when it is one, finite and within [min, max] (a word such
/// as "nan", "inf" or "1e10" for a count is refused here, before any conversion).
std::optional<double> ScriptNumber(const ScriptWord& word, double min, double max);
/// As ScriptNumber, and whole.
std::optional<long long> ScriptCount(const ScriptWord& word, long long min, long long max);

// Formatting shared by every query (numbers: FormatNumber in engine/core/format.h).
std::string FormatVec(const float* values, int count);
std::string Quote(const std::string& text);
/// A rectangle of window pixels as `print rect` prints it: x,y,w,h with the edges rounded to
/// whole pixels, so boxes that touch still touch.
std::string FormatRect(float left, float top, float right, float bottom);

}  // namespace dovo
