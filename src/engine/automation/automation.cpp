/*
 * Keeps the tables that script handlers register into and holds the number parsing and text
 * formatting that they share. Registration fills one ScriptTables object, and the runner later
 * looks names up in it. The parsers return nothing for a bad word and leave the failure message to
 * the caller.
 */
#include "engine/automation/automation.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/automation/registry_internal.h"

namespace dovo {

ScriptTables& ScriptTables::Get() {
    // Built on the first call, so static initialisers in other source files can register whatever
    // order they run in.
    static ScriptTables tables;
    return tables;
}

void RegisterScriptCommand(const std::string& name, CommandHandler handler) {
    // A second registration under the same name replaces the first; describers and property
    // readers are appended and tried in turn instead.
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

void RegisterRectReader(const std::string& word, RectReader reader) {
    ScriptTables::Get().rects[word] = std::move(reader);
}

std::optional<double> ScriptNumber(const ScriptWord& word, double min, double max) {
    const std::string& text = word.text;
    // Decimal only: strtod would also take "0x1p4", "inf" and "nan".
    if (word.quoted || text.empty() ||
        text.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end check refuses half-read words such as "1e" or "1-2", and the finite check refuses
    // "1e999", which strtod turns into infinity.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < min || value > max)
        return std::nullopt;
    return value;
}

std::optional<long long> ScriptCount(const ScriptWord& word, long long min, long long max) {
    const std::string& text = word.text;
    if (word.quoted || text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos)
        return std::nullopt;
    // strtoll sets errno only on failure, so a stale ERANGE would make a good number look out of
    // range.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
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

std::string FormatRect(float left, float top, float right, float bottom) {
    const long x0 = std::lround(left), y0 = std::lround(top);
    const long x1 = std::lround(right), y1 = std::lround(bottom);
    // Sizes are differences of rounded edges: boxes from 0 to 10.5 and from 10.5 to 20 print
    // widths 11 and 9 and meet at 11.
    return std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1 - x0) + "," +
           std::to_string(y1 - y0);
}

}  // namespace dovo
