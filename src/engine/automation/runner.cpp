/*
 * Runs a script line by line against the app: each line is split into words, dispatched to a
 * built-in or registered command, and any failure is thrown as ScriptFailure and turned into a
 * message and an exit code in Run. Commands that let time pass do so through Frame, which steps
 * the app by a fixed 1/fps. Queries go through Evaluate, shared by printing and waiting, which
 * falls back to reading component fields through the type registry. The ended_ flag is what stops
 * both the frame loops and the reading of lines. The first scene loads lazily, so leading
 * preferences can be stored before it.
 */
#include "engine/automation/runner.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/app/app.h"
#include "engine/app/app_services.h"
#include "engine/app/stop_signals.h"
#include "engine/automation/registry_internal.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/store.h"

namespace dovo {
namespace {

// Commands and queries of the scripted-play contract that others register (the files beside
// the runner, the game); in a build without the one that registers it, the command says so
// instead of being "unknown".
const std::set<std::string> kModuleCommands = {"press", "slide",     "drive", "goto", "place",
                                               "leave", "autopilot", "ads",   "key"};
const std::set<std::string> kModuleQueries = {"audio-paused", "control-scheme", "vehicle",
                                              "ads",          "ads-requests",   "tween"};

[[noreturn]] void Fail(const std::string& message, int code = 1) {
    throw ScriptFailure{message, code};
}

// The next line of `in` (without its '\n'), as std::getline, but it stops one byte past
// kMaxScriptLineBytes, so that a stream without line ends (standard input from /dev/zero) ends
// in a failed line instead of filling the memory; the rest of such a line is never read.
bool ReadScriptLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading from the buffer directly bypasses the stream's own state, so the end has to
            // be recorded by hand.
            in.setstate(std::ios::eofbit);
            // A last line without a line end still counts; the call after it finds nothing and
            // returns false.
            return !line.empty();
        }
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
        // The one byte over the limit is kept on purpose: Run recognises an oversized line by its
        // size.
        if (line.size() > kMaxScriptLineBytes) return true;
    }
}

// The longest `wait` and `wait-until` a script may ask for (a day of virtual time), and the most
// frames `frames` runs (as many as --frames allows).
constexpr double kMaxScriptSeconds = 86400;
// It also fits a 32-bit int, which the cast in Frames relies on.
constexpr long long kMaxScriptFrames = 100000000;

// The spelling picks the type: 5 becomes an int, 5.0 a float, and "5" in quotes stays a string,
// because both number parsers refuse quoted words. A whole number beyond 32 bits falls through to
// float.
MethodArg ParseArg(const ScriptWord& word) {
    if (const auto i = ScriptCount(word, INT32_MIN, INT32_MAX)) return static_cast<int>(*i);
    // The range is checked as a double first, so the narrowing to float never starts from a value
    // outside float's range.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (const auto d = ScriptNumber(word, -kFloatMax, kFloatMax)) return static_cast<float>(*d);
    return word.text;
}

double Seconds(const ScriptWord& word, const char* command) {
    const auto s = ScriptNumber(word, 0, kMaxScriptSeconds);
    if (!s)
        Fail(std::string(command) + ": \"" + word.text +
             "\" is not a number of seconds from 0 to " + FormatNumber(kMaxScriptSeconds));
    return *s;
}

// Joins the words from `from` up to but not including `to` with single spaces; quotes and the
// original spacing are not restored.
std::string Join(const std::vector<ScriptWord>& words, std::size_t from = 0,
                 std::size_t to = std::string::npos) {
    std::string out;
    for (std::size_t i = from; i < words.size() && i < to; ++i)
        out += (i > from ? " " : "") + words[i].text;
    return out;
}

struct TypeSelector {
    const TypeInfo* type = nullptr;
    int index = -1;  // -1: the one live component
    std::string name;
};

// Splits "Car[2]" into the name "Car" and index 2: the bracket is at 3 and the token has 6
// characters, so the index text is 6 - 3 - 2 = 1 character from position 4. Empty brackets fail,
// because ScriptCount refuses an empty word. The returned type is never null, as an unknown name
// throws.
TypeSelector ParseType(const std::string& token) {
    TypeSelector sel;
    std::string name = token;
    if (auto open = token.find('['); open != std::string::npos) {
        if (token.back() != ']') Fail("\"" + token + "\" is not Type or Type[I]");
        const auto i = ScriptCount({token.substr(open + 1, token.size() - open - 2)}, 0, INT32_MAX);
        if (!i) Fail("\"" + token + "\": the index must be a whole number from 0");
        sel.index = static_cast<int>(*i);
        name = token.substr(0, open);
    }
    sel.name = name;
    sel.type = Registry::Get().Find(name);
    if (!sel.type) Fail("no component type named \"" + name + "\"");
    return sel;
}

// A bare type name must match exactly one live component; several are a failure rather than a
// silent pick of the first, so that a script does not depend on their order. With an index, the
// position is into the list FindComponents returns at this moment.
Component& SelectComponent(World& world, const TypeSelector& sel) {
    const auto live = world.FindComponents(*sel.type, true);
    if (sel.index >= 0) {
        if (sel.index >= static_cast<int>(live.size()))
            Fail(sel.name + "[" + std::to_string(sel.index) + "]: there are " +
                 std::to_string(live.size()) + " live " + sel.name + " components");
        return *live[static_cast<std::size_t>(sel.index)];
    }
    if (live.empty()) Fail("no live " + sel.name + " component");
    if (live.size() > 1)
        Fail(std::to_string(live.size()) + " live " + sel.name + " components; name one as " +
             sel.name + "[I]");
    return *live.front();
}

// The static_cast is valid only while an Object that is not a GameObject is a Component; another
// kind of Object would need a branch here.
GameObject& ObjectOf(Object& target) {
    if (auto* go = dynamic_cast<GameObject*>(&target)) return *go;
    return static_cast<Component&>(target).gameObject();
}

std::string ActiveWord(bool active) { return active ? "active" : "inactive"; }

// The two states without a live target are answered first, so the target is dereferenced only when
// it is live. After that the first describer with an answer wins, in registration order, and a
// target that none knows reads as active or inactive.
std::string DescribeRef(const RefValue& ref) {
    switch (ref.state) {
        case RefValue::State::None:
            return "none";
        case RefValue::State::Destroyed:
            return "destroyed";
        case RefValue::State::Live:
            break;
    }
    for (const auto& describe : ScriptTables::Get().describers)
        if (auto v = describe(*ref.target)) return *v;
    return ActiveWord(ObjectOf(*ref.target).activeInHierarchy());
}

// Lists and structs call back into this function for their elements, so nested values print in one
// line, such as [none,active] or {a=1,b=true}. A new alternative in the value's variant needs an
// overload here.
std::string FormatValue(const FieldValue& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(long long i) const { return std::to_string(i); }
        std::string operator()(double d) const { return FormatNumber(d); }
        std::string operator()(const std::string& s) const { return Quote(s); }
        // FormatVec walks a plain float array from the address of the first member, so this and
        // the vector overloads below depend on the components lying next to each other in order.
        std::string operator()(const Vec2& x) const { return FormatVec(&x.x, 2); }
        std::string operator()(const Vec3& x) const { return FormatVec(&x.x, 3); }
        std::string operator()(const Vec4& x) const { return FormatVec(&x.x, 4); }
        std::string operator()(const Color& c) const { return FormatVec(&c.r, 4); }
        std::string operator()(const EnumValue& e) const { return e.name; }
        std::string operator()(const RefValue& r) const { return DescribeRef(r); }
        std::string operator()(const FieldList& list) const {
            std::string out = "[";
            for (std::size_t i = 0; i < list.size(); ++i)
                out += (i ? "," : "") + FormatValue(list[i]);
            return out + "]";
        }
        std::string operator()(const FieldStruct& s) const {
            std::string out = "{";
            for (std::size_t i = 0; i < s.size(); ++i)
                out += (i ? "," : "") + s[i].first + "=" + FormatValue(s[i].second);
            return out + "}";
        }
    };
    return std::visit(Visitor{}, v.value);
}

// Built-in words are tried first, so a registered reader cannot replace "active" or "scale". All
// built-in words up to the child lookup read the owning object, even when the target is a
// component; registered readers get the target itself.
std::string ReadProp(Object& target, const std::string& prop) {
    GameObject& go = ObjectOf(target);
    if (prop == "active") return ActiveWord(go.activeInHierarchy());
    if (prop == "self-active") return ActiveWord(go.activeSelf());
    if (prop == "scale") {
        const Vec3 s = go.transform().localScale();
        return FormatVec(&s.x, 3);
    }
    if (prop == "position") {
        const Vec3 p = go.transform().position();
        return FormatVec(&p.x, 3);
    }
    if (prop == "rotation") {
        const Vec3 r = go.transform().eulerAngles();
        return FormatVec(&r.x, 3);
    }
    if (prop.rfind("child:", 0) == 0) {
        Transform* child = go.transform().Find(prop.substr(6));
        // Only a direct child counts; a transform found anywhere else reads as "none", just like a
        // missing one.
        if (!child || child->parent() != &go.transform()) return "none";
        return ActiveWord(child->gameObject().activeInHierarchy());
    }
    // Several modules may register the same property, each for its own types, so readers are asked
    // in turn until one answers.
    auto& tables = ScriptTables::Get();
    if (auto it = tables.props.find(prop); it != tables.props.end())
        for (const auto& read : it->second)
            if (auto v = read(target)) return *v;
    // Tested after the registered readers, so one of them may answer "enabled" for a target before
    // this fallback does.
    if (prop == "enabled") {
        if (auto* b = dynamic_cast<Behaviour*>(&target)) return b->enabled() ? "true" : "false";
        Fail("\"enabled\" is a property of a component, and this names an object");
    }
    // Separates a known property that this target lacks from a misspelt one. The fixed words keep
    // the first message even when no reader for them is registered.
    if (tables.props.count(prop) || prop == "text" || prop == "interactable" || prop == "fill" ||
        prop == "color" || prop == "kinematic")
        Fail("the target has no property \"" + prop + "\"");
    Fail("unknown property \"" + prop + "\"");
}

// Reads Type.field or Type.field.PROP. For "Car.doors.count" the first dot is at 3, the rest is
// "doors.count", and its dot at 5 gives the field "doors" and the property "count". All that
// follows the second dot is the property, so a child's name may contain dots itself.
std::string FieldQuery(World& world, const std::string& query) {
    const auto firstDot = query.find('.');
    if (firstDot == std::string::npos) Fail("\"" + query + "\" is not a query");
    const TypeSelector sel = ParseType(query.substr(0, firstDot));
    std::string rest = query.substr(firstDot + 1);
    const auto dot = rest.find('.');
    const std::string fieldName = rest.substr(0, dot);
    const std::string prop = dot == std::string::npos ? "" : rest.substr(dot + 1);

    FieldValue value;
    Object* owner = nullptr;
    // An instance field hides a static of the same name. Only the instance case needs a live
    // component; a static is read with a null object and works with none alive.
    if (const FieldInfo* field = sel.type->FindField(fieldName)) {
        Component& c = SelectComponent(world, sel);
        value = field->get(&c);
        owner = &c;
    } else if (const FieldInfo* stat = sel.type->FindStatic(fieldName)) {
        value = stat->get(nullptr);
    } else {
        Fail(sel.name + " has no field \"" + fieldName + "\"");
    }
    (void)owner;
    if (prop.empty()) return FormatValue(value);
    // Handled before the per-element branch, which would otherwise look for a property named
    // "count" on each element.
    if (prop == "count") {
        if (auto* list = std::get_if<FieldList>(&value.value)) return std::to_string(list->size());
        Fail(sel.name + "." + fieldName + " is not a list");
    }
    // A list of references: the property of each element, as a list.
    if (auto* list = std::get_if<FieldList>(&value.value)) {
        // An empty list gives "[]" whatever its element type, since the reference check is made on
        // each element.
        std::string out = "[";
        for (std::size_t i = 0; i < list->size(); ++i) {
            const auto* item = std::get_if<RefValue>(&(*list)[i].value);
            if (!item)
                Fail(sel.name + "." + fieldName + " is not a list of references, so it has no \"" +
                     prop + "\"");
            // A missing or destroyed element prints its state in its place, so positions in the
            // output still match positions in the list.
            out += (i ? "," : "") + (item->state == RefValue::State::Live
                                         ? ReadProp(*item->target, prop)
                                         : DescribeRef(*item));
        }
        return out + "]";
    }
    auto* ref = std::get_if<RefValue>(&value.value);
    if (!ref)
        Fail(sel.name + "." + fieldName + " is not a reference, so it has no \"" + prop + "\"");
    // A query on a missing target is answered with "none" or "destroyed" instead of failing, so a
    // script can wait for the reference to change.
    if (ref->state != RefValue::State::Live) return DescribeRef(*ref);
    return ReadProp(*ref->target, prop);
}

}  // namespace

// Everything after the first dot is taken as the field name, so a trailing property makes the
// lookup fail. Unlike FieldQuery, a target that is not live is an error here, because the caller
// receives a reference to it.
Object& ResolveFieldTarget(ScriptContext& ctx, const std::string& query) {
    const auto dot = query.find('.');
    if (dot == std::string::npos) Fail("\"" + query + "\" is not Type.field");
    const TypeSelector sel = ParseType(query.substr(0, dot));
    const std::string fieldName = query.substr(dot + 1);
    FieldValue value;
    if (const FieldInfo* field = sel.type->FindField(fieldName)) {
        value = field->get(&SelectComponent(ctx.world(), sel));
    } else if (const FieldInfo* stat = sel.type->FindStatic(fieldName)) {
        value = stat->get(nullptr);
    } else {
        Fail(sel.name + " has no field \"" + fieldName + "\"");
    }
    const auto* ref = std::get_if<RefValue>(&value.value);
    if (!ref) Fail(query + " is not a reference");
    if (ref->state != RefValue::State::Live) Fail(query + " is " + DescribeRef(*ref));
    return *ref->target;
}

// A quote or '#' is special only where a word starts: a#b is one word, while a separate # ends the
// line. A closing quote ends its word at once, so "a"b gives two words, and "" gives an empty
// quoted word.
std::vector<ScriptWord> SplitScriptLine(const std::string& line) {
    std::vector<ScriptWord> words;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        ScriptWord word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The character after a backslash is taken literally, which lets a quoted word
                // hold quotes and backslashes.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    word.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word.text += line[i++];
                }
            }
            // Without this, a forgotten quote would swallow the rest of the line, comment
            // included, into one word.
            if (!closed) Fail("unterminated quote");
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

ScriptRunner::ScriptRunner(App& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err) {}

World& ScriptRunner::world() { return app_.world(); }
SceneManager& ScriptRunner::scenes() { return app_.scenes(); }
Store* ScriptRunner::store() { return app_.store(); }
int ScriptRunner::fps() const { return app_.options().fps; }

// Does nothing once the run has ended, so loops around it must test ended_ too or they would spin
// forever. A quit by the game sets the flag rather than throwing, which lets the current command
// finish normally; a failed load does throw.
void ScriptRunner::Frame() {
    if (ended_) return;
    // The step is the same however long the frame really takes. The 1.0 keeps the division from
    // being a whole-number one, which would give 0 at 60 fps.
    const FrameResult result = app_.Frame(1.0 / fps());
    if (result.kind == FrameResult::Kind::LoadFailed) Fail(result.error, kExitDataError);
    if (result.kind == FrameResult::Kind::Quit) ended_ = true;
}

void ScriptRunner::RunFrames(int n) {
    for (int i = 0; i < n && !ended_; ++i) Frame();
}

// Reads until the script ends, the game quits, a stop signal arrives or the output closes. A
// failing line returns its own code at once; the other endings share the steps after the loop.
int ScriptRunner::Run(std::istream& script, const std::string& scriptName) {
    std::string line;
    int number = 0;
    bool outputClosed = false;
    // The read comes last in the condition, so that after a quit or a signal the runner does not
    // block on standard input for another line.
    while (!ended_ && !StopSignal() && !outputClosed && ReadScriptLine(script, line)) {
        ++number;
        try {
            if (line.size() > kMaxScriptLineBytes)
                Fail("the line is longer than the limit of " + std::to_string(kMaxScriptLineBytes) +
                     " bytes");
            RunLine(line);
        } catch (const ScriptFailure& f) {
            // Leaving the loop, rather than returning the failure, lets the store be flushed and
            // the signal decide the exit status.
            if (StopSignal()) break;  // the run was told to end while this line waited
            // Flushed first so that, with both streams on one terminal, earlier results appear
            // before the error.
            out_.flush();
            err_ << scriptName << ":" << number << ": " << f.message << "\n";
            return f.exitCode;
        }
        // The reader went away (`| head -1`): nothing more can be told, so the run ends as a
        // stop signal would end it, flushed.
        if (!out_) {
            err_ << scriptName << ":" << number
                 << ": standard output is closed; the run ends here\n";
            outputClosed = true;
        }
    }
    // Reached without a scene when the script is empty or holds only preferences; loading it now
    // still reports a scene that cannot load.
    if (!app_.firstSceneLoaded() && !outputClosed) {
        std::string error;
        if (app_.LoadFirstScene(error) != 0) {
            err_ << scriptName << ": " << error << "\n";
            return 2;
        }
    }
    // The flush comes before the status is chosen, so progress is written for a signal or closed
    // output as well. Having no store counts as saved.
    const bool saved = !store() || store()->Flush();
    if (const int sig = StopSignal()) return ExitStatusForSignal(sig);
    if (outputClosed) return kExitOutputClosed;
    return saved ? 0 : kExitNotSaved;
}

void ScriptRunner::RunLine(const std::string& line) {
    const auto words = SplitScriptLine(line);
    // Blank and comment-only lines stop here and so do not trigger the first scene load.
    if (words.empty()) return;
    // The `pref` lines at the top seed the store before the first scene wakes and reads it.
    if (!app_.firstSceneLoaded() && words[0].text != "pref") {
        std::string error;
        if (app_.LoadFirstScene(error) != 0) Fail(error, 2);
    }
    Dispatch({line, words});
}

// Built-in commands are matched before registered ones, so a module cannot take over a name such
// as "wait". The word limits do not count the command's own name, which is why 1 is subtracted
// before they are compared.
void ScriptRunner::Dispatch(const Line& line) {
    struct Command {
        std::string_view name;
        std::size_t minWords, maxWords;  // after the name
        const char* usage;
        void (ScriptRunner::*run)(const Line&);
    };
    constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
    static const Command kCommands[] = {
        {"print", 1, 64, "print QUERY", &ScriptRunner::Print},
        {"wait", 1, 1, "wait SECONDS", &ScriptRunner::Wait},
        {"frames", 1, 1, "frames N", &ScriptRunner::Frames},
        {"wait-until", 4, kAny, "wait-until SECONDS QUERY == VALUE", &ScriptRunner::WaitUntil},
        {"pref", 2, 2, "pref KEY VALUE", &ScriptRunner::Pref},
        {"load", 1, 1, "load SCENE", &ScriptRunner::Load},
        {"quit", 0, 0, "quit", &ScriptRunner::Quit},
        {"crash", 0, 0, "crash", &ScriptRunner::Crash},
        {"call", 1, 2, "call Type.Method [ARG]", &ScriptRunner::Call},
    };
    const std::string& name = line.words[0].text;
    for (const Command& command : kCommands) {
        if (command.name != name) continue;
        const std::size_t words = line.words.size() - 1;
        if (words < command.minWords || words > command.maxWords)
            Fail(std::string("usage: ") + command.usage);
        (this->*command.run)(line);
        return;
    }
    auto& registered = ScriptTables::Get().commands;
    if (auto it = registered.find(name); it != registered.end()) {
        it->second(*this, {line.words.begin() + 1, line.words.end()});
        return;
    }
    if (kModuleCommands.count(name)) Fail(name + ": not available in this build");
    Fail("unknown command \"" + name + "\"");
}

// The echo is the query's words without their quotes: print pref "a b" shows pref a b = and then
// the value.
void ScriptRunner::Print(const Line& line) {
    const std::vector<ScriptWord> query(line.words.begin() + 1, line.words.end());
    const QueryResult r = Evaluate(query);
    out_ << Join(query) << " = " << r.value << "\n";
    for (const auto& printed : r.lines) out_ << "  " << printed << "\n";
    // Each result goes out at once for a reader on a pipe, and a failed write shows in the stream
    // state that Run tests after the line.
    out_.flush();
}

void ScriptRunner::Wait(const Line& line) {
    const double s = Seconds(line.words[1], "wait");
    // The target is fixed before any frame runs. The small tolerance in the loop below absorbs
    // rounding in the clock, which could otherwise cost one extra frame; a wait of 0 runs none.
    const double target = world().time().realtimeSinceStartup + s;
    while (!ended_ && world().time().realtimeSinceStartup < target - 1e-7) Frame();
}

void ScriptRunner::Frames(const Line& line) {
    const ScriptWord& count = line.words[1];
    const auto n = ScriptCount(count, 0, kMaxScriptFrames);
    if (!n)
        Fail("frames: \"" + count.text + "\" is not a count from 0 to " +
             std::to_string(kMaxScriptFrames));
    RunFrames(static_cast<int>(*n));
}

// Repeats a query once per frame until its printed value equals the expected text. An error in the
// query itself ends the script immediately; it is not treated as "not yet".
void ScriptRunner::WaitUntil(const Line& line) {
    const auto& words = line.words;
    std::size_t eq = 0;
    for (std::size_t i = 2; i < words.size(); ++i)
        if (words[i].text == "==" && !words[i].quoted) eq = i;
    // Word 0 is the command and word 1 the seconds, so the query starts at word 2 and == can stand
    // at 3 at the earliest, as in wait-until 5 scene == Main. It must also have a value after it.
    if (eq < 3 || eq + 1 >= words.size()) Fail("usage: wait-until SECONDS QUERY == VALUE");
    const double s = Seconds(words[1], "wait-until");
    // The expected value is compared as printed, so take it as written on the line.
    const auto at = line.text.find(" == ");
    // Skips the four characters of " == ". Taking the raw text keeps the quotes of a string value,
    // which a string field prints too.
    std::string expected = at == std::string::npos ? "" : line.text.substr(at + 4);
    // Drops a trailing comment. A value with a quote in it is left whole, since the # may belong
    // to the string.
    if (auto hash = expected.find(" #");
        hash != std::string::npos && expected.find('"') == std::string::npos)
        expected = expected.substr(0, hash);
    while (!expected.empty() &&
           (expected.back() == ' ' || expected.back() == '\r' || expected.back() == '\t'))
        expected.pop_back();
    while (!expected.empty() && expected.front() == ' ') expected.erase(expected.begin());
    const std::vector<ScriptWord> query(words.begin() + 2, words.begin() + static_cast<long>(eq));
    const double deadline = world().time().realtimeSinceStartup + s;
    for (;;) {
        // Evaluated before the two failure checks, so a condition that already holds costs no
        // frame, and one that comes true in the last frame, or in the one that quit, still
        // succeeds.
        const std::string value = Evaluate(query).value;
        if (value == expected) break;
        if (ended_) Fail("wait-until: the game quit while " + Join(query) + " = " + value);
        if (world().time().realtimeSinceStartup >= deadline - 1e-7)
            Fail("wait-until: after " + words[1].text + " s, " + Join(query) + " = " + value +
                 ", not " + expected);
        Frame();
    }
}

// The spelling of the value decides the stored type: 5 is an integer, while 5.5 and a quoted "5"
// are strings.
void ScriptRunner::Pref(const Line& line) {
    const std::string& key = line.words[1].text;
    const ScriptWord& value = line.words[2];
    if (!store()) Fail("pref: no progress store is open");
    if (const auto i = ScriptCount(value, INT32_MIN, INT32_MAX)) {
        // The first test has already proved the range, so the cast loses nothing.
        store()->SetInt(key, static_cast<int>(*i));
    } else if (ScriptCount(value, LLONG_MIN, LLONG_MAX)) {
        // A whole number such as 3000000000 is refused here rather than quietly stored as text,
        // which would change the key's type.
        Fail("pref: " + value.text + " does not fit a 32-bit integer");
    } else {
        store()->SetString(key, value.text);
    }
}

void ScriptRunner::Load(const Line& line) {
    const std::string error = scenes().LoadNow(line.words[1].text);
    if (!error.empty()) Fail(error, 2);
    // One frame runs after the load, so the next script line sees the scene after it has been
    // stepped once.
    Frame();
}

void ScriptRunner::Quit(const Line&) {
    // The result is not used here; Run flushes again at the end and takes the exit status from
    // that.
    if (store()) store()->Flush();
    ended_ = true;
}

// SIGKILL cannot be caught and runs no destructors or exit handlers, so buffered output is pushed
// out first. The store is deliberately not flushed by this command.
void ScriptRunner::Crash(const Line&) {
    out_.flush();
    err_.flush();
    std::fflush(nullptr);
    std::raise(SIGKILL);
}

void ScriptRunner::Call(const Line& line) {
    const std::string& target = line.words[1].text;
    const auto dot = target.find('.');
    if (dot == std::string::npos) Fail("call: \"" + target + "\" is not Type.Method");
    const TypeSelector sel = ParseType(target.substr(0, dot));
    const std::string methodName = target.substr(dot + 1);
    const MethodInfo* method = sel.type->FindMethod(methodName);
    if (!method) Fail("call: " + sel.name + " has no method \"" + methodName + "\"");
    // Without an argument word `arg` keeps its default value, and ConvertArg judges whether the
    // method accepts that.
    MethodArg arg, converted;
    if (line.words.size() == 3) arg = ParseArg(line.words[2]);
    if (!ConvertArg(*method, arg, converted))
        Fail("call: " + sel.name + "." + methodName + " takes " +
             (method->arg == ArgKind::None    ? std::string("no argument")
              : method->arg == ArgKind::Int   ? std::string("a whole number")
              : method->arg == ArgKind::Float ? std::string("a number")
                                              : std::string("a string")));
    // Picked only after the method and argument have passed, so a mistake in the line is reported
    // even when no such component is live.
    Component& c = SelectComponent(world(), sel);
    method->call(c, converted);
}

// Needs at least one word, which the word minimum of print and the position check in WaitUntil
// ensure. Built-in queries come first, then registered ones, and a single word left over is read
// as Type.field.
QueryResult ScriptRunner::Evaluate(const std::vector<ScriptWord>& words) {
    const std::string& q = words[0].text;
    const Time& t = world().time();
    auto noArgs = [&] {
        if (words.size() != 1) Fail("print " + q + " takes no further words");
    };
    if (q == "pref") {
        if (words.size() != 2) Fail("usage: print pref KEY");
        if (!store()) Fail("print pref: no progress store is open");
        const std::string& key = words[1].text;
        switch (store()->TypeOf(key)) {
            case StoreType::Absent:
                return {"absent", {}};
            case StoreType::Int:
                return {std::to_string(store()->GetInt(key)), {}};
            case StoreType::String:
                return {Quote(store()->GetString(key)), {}};
        }
    }
    if (q == "present") {
        if (words.size() != 2) Fail("usage: print present Type");
        const TypeSelector sel = ParseType(words[1].text);
        // Zero is a normal answer here, where SelectComponent would fail. An index in the word
        // does not narrow the count.
        return {std::to_string(world().FindComponents(*sel.type, true).size()), {}};
    }
    // The comma operator runs the word check, which may throw, before the result is built; the
    // one-line queries below work the same way.
    if (q == "timescale") return noArgs(), QueryResult{FormatNumber(t.timeScale), {}};
    if (q == "scene") return noArgs(), QueryResult{scenes().activeSceneName(), {}};
    if (q == "time") return noArgs(), QueryResult{FormatNumber(t.time), {}};
    if (q == "realtime") return noArgs(), QueryResult{FormatNumber(t.realtimeSinceStartup), {}};
    if (q == "quality")
        return noArgs(), QueryResult{std::to_string(AppServices::Of(world()).qualityLevel()), {}};
    if (q == "log") {
        noArgs();
        auto lines = Log::Get().TakeCaptured();
        // Braced initialisers are evaluated left to right, so the size is read before the lines
        // are moved away.
        return {std::to_string(lines.size()), std::move(lines)};
    }
    if (q == "opened") {
        noArgs();
        const auto& opened = AppServices::Of(world()).openedUrls();
        return {std::to_string(opened.size()), opened};
    }
    auto& queries = ScriptTables::Get().queries;
    if (auto it = queries.find(q); it != queries.end())
        return it->second(*this, {words.begin() + 1, words.end()});
    if (kModuleQueries.count(q)) Fail("print " + q + ": not available in this build");
    // Field queries are a single word, so extra words mean the query name was not recognised.
    if (words.size() != 1) Fail("\"" + Join(words) + "\" is not a query");
    return {FieldQuery(world(), q), {}};
}

}  // namespace dovo
