#include "engine/automation/automation.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/automation/registry_internal.h"

namespace dovo {

ScriptTables& ScriptTables::Get() {
    static ScriptTables tables;
    return tables;
}

void RegisterScriptCommand(const std::string& name, CommandHandler handler) {
    ScriptTables::Get().commands[name] = std::move(handler);
}
void RegisterScriptQuery(const std::string& name, QueryHandler handler) {
    ScriptTables::Get().queries[name] = std::move(handler);
}
void RegisterRefDescriber(RefDescriber describer) {
    ScriptTables::Get().describers.push_back(std::move(describer));
}
void RegisterPropReader(const std::string& prop, PropReader reader) {
    ScriptTables::Get().props[prop].push_back(std::move(reader));
}

std::string FormatVec(const float* values, int count) {
    std::string out = "(";
    for (int i = 0; i < count; ++i) out += (i ? "," : "") + FormatNumber(values[i]);
    return out + ")";
}

std::string Quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace dovo
