/*
 * Turns each message into one printable line, stores it, and may echo it to standard error. Write
 * does all of this under one mutex: it trims a full capture, appends the text with its controls
 * escaped, and prints from the stored copy, so the capture and the echo show the same text.
 * LogValue runs earlier, in the caller, and its output holds no control characters for Write to
 * escape again.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace dovo {
namespace {

// A C0 control, DEL, or the start of a C1 control in UTF-8 (U+0080 to U+009F, which some
// terminals obey as they obey ESC).
std::size_t ControlAt(std::string_view text, std::size_t i) {
    // Read as unsigned, since a signed char would make each byte above 0x7f negative and so less
    // than 0x20.
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return 1;
    if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9f &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80)
        return 2;
    return 0;
}

std::string EscapeControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t control = ControlAt(text, i);
        if (control == 0) {
            out += text[i++];
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i + control - 1]);
        switch (control == 1 ? c : 0) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                out += control == 1 ? "\\x" : "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            }
        }
        i += control;
    }
    return out;
}

bool HasControls(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (ControlAt(text, i)) return true;
    return false;
}

}  // namespace

std::string LogValue(std::string_view value, std::size_t maxBytes) {
    if (value.size() <= maxBytes) return EscapeControls(value);
    // With maxBytes 4 and a value of "abc" plus a two-byte character, value[4] is a continuation
    // byte, so the cut moves back to 3.
    std::size_t cut = maxBytes;
    // Back to the start of a character: UTF-8 continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) --cut;
    return EscapeControls(value.substr(0, cut)) + "... (" + std::to_string(value.size()) +
           " bytes)";
}

Log& Log::Get() {
    static Log log;
    return log;
}

// A full capture loses its oldest 50000 lines in one erase, so the cost of shifting the rest is
// not paid on each write.
void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Bounded, so a long run that never reads its log does not grow without end.
    if (captured_.size() >= kMaxCaptured)
        captured_.erase(captured_.begin(), captured_.begin() + kMaxCaptured / 2);
    // The reference stays valid because the lock is held until return and nothing else is appended
    // meanwhile.
    const std::string& line =
        captured_.emplace_back(HasControls(text) ? EscapeControls(text) : std::string(text));
    if (!echo_ || (level == LogLevel::Debug && !verbose_)) return;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Debug   ? "debug: "
                                                      : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

std::vector<std::string> Log::TakeCaptured() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.swap(captured_);
    return out;
}

std::vector<std::string> Log::PeekCaptured() const {
    std::lock_guard lock(mutex_);
    return captured_;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(mutex_);
    echo_ = on;
}

void Log::SetVerbose(bool on) {
    std::lock_guard lock(mutex_);
    verbose_ = on;
}

}  // namespace dovo
