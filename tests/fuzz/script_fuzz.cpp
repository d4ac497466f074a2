// The script reader: any bytes as a script of scripted play, run on the real
// game. Lines that would end the process (`crash`) or only make the input slow (a valid but
// long `wait`, `wait-until` or `frames`) are left out here; the checks of their numbers are
// still reached by every word that is not such a valid long time.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/automation/automation.h"
#include "engine/automation/runner.h"
#include "fuzz_app.h"

namespace {

bool Keep(const std::string& line) {
    const auto words = [&] {
        try {
            return dovo::SplitScriptLine(line);
        } catch (const dovo::ScriptFailure&) {
            return std::vector<dovo::ScriptWord>{};  // the runner reports it; keep the line
        }
    }();
    if (words.empty()) return true;
    const std::string& command = words[0].text;
    if (command == "crash") return false;
    if (words.size() < 2) return true;
    if (command == "wait" || command == "wait-until")
        return !dovo::ScriptNumber(words[1], 2, 1e300);
    if (command == "frames") return !dovo::ScriptCount(words[1], 120, LLONG_MAX);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    dovo::App& app = dovo::fuzz::SharedApp(DOVO_SOURCE_DIR "/assets");
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string script, line;
    while (std::getline(in, line))
        if (Keep(line)) script += line + "\n";
    std::istringstream kept(script);
    std::ostringstream out, err;
    dovo::ScriptRunner runner(app, out, err);
    runner.Run(kept, "fuzz.script");
    return 0;
}
