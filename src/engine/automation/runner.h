#pragma once
// The scripted-play runner of the headless mode: one command a line, time advancing only in
// the commands that say so, queries printed as `QUERY = VALUE`. Its commands and output formats
// are a contract other tools rely on (docs/automation.md).
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/automation/automation.h"

namespace dovo {

class App;

/// The longest script line read (a line of a real script is some 100 bytes), and the largest
/// script file; standard input has no total, a live feed may run for hours.
inline constexpr std::size_t kMaxScriptLineBytes = 64 * 1024;
inline constexpr std::size_t kMaxScriptFileBytes = 16u << 20;

class ScriptRunner final : public ScriptContext {
public:
    ScriptRunner(App& app, std::ostream& out, std::ostream& err);

    /// Runs every line; returns the exit status: 0 all ran, 1 a command failed (or a line was
    /// longer than kMaxScriptLineBytes), 2 data that cannot be loaded. `crash` does not return.
    int Run(std::istream& script, const std::string& scriptName);
    /// Runs one line (tests); throws ScriptFailure.
    void RunLine(const std::string& line);
    /// Evaluates a query as `print` would, without printing.
    QueryResult Evaluate(const std::vector<ScriptWord>& words);

    World& world() override;
    SceneManager& scenes() override;
    Store* store() override;
    void RunFrames(int n) override;
    int fps() const override;
    bool ended() const { return ended_; }

private:
    /// A script line as a command sees it: the words, the command's name first, and the text
    /// as written (wait-until compares against the expected value written there).
    struct Line {
        const std::string& text;
        const std::vector<ScriptWord>& words;
    };
    /// Runs the line's command: one of the runner's own (the table in Dispatch), else one that
    /// a module registered.
    void Dispatch(const Line& line);
    void Frame();

    // The runner's own commands; Dispatch has checked the number of words.
    void Print(const Line& line);
    void Wait(const Line& line);
    void Frames(const Line& line);
    void WaitUntil(const Line& line);
    void Pref(const Line& line);
    void Load(const Line& line);
    void Quit(const Line& line);
    void Crash(const Line& line);
    void Call(const Line& line);

    App& app_;
    std::ostream& out_;
    std::ostream& err_;
    bool ended_ = false;
};

/// Splits a script line into words: blanks separate, double quotes group (with \" and \\),
/// '#' outside quotes starts a comment. Throws ScriptFailure on an unterminated quote.
std::vector<ScriptWord> SplitScriptLine(const std::string& line);

}  // namespace dovo
