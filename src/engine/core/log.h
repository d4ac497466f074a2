#pragma once
// The engine log: every line goes into a capture that the scripted-play queries read back and,
// unless echo is off, to standard error. Debug lines (a component's object name, say: lines
// that are there for whoever reads the capture) reach standard error only when verbose is on.
// Thread-safe; lines keep the order in which they were written. A line is always one line:
// control characters in it are written escaped ("\n", "\x1b"), so text from outside the game
// can neither forge a line of its own nor move the terminal's cursor.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dovo {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
public:
    /// The process-wide log (an engine service).
    static Log& Get();

    void Write(LogLevel level, std::string_view text);
    /// Lines written since the last call, in order; empties the capture.
    std::vector<std::string> TakeCaptured();
    /// Every captured line not yet taken, without taking them.
    std::vector<std::string> PeekCaptured() const;
    /// Standard error echo on or off (tests and quiet headless runs turn it off).
    void SetEcho(bool on);
    /// Whether the echo shows debug lines too (--verbose); off by default.
    void SetVerbose(bool on);

    /// The capture keeps at most this many lines; older ones are dropped first.
    static constexpr std::size_t kMaxCaptured = 100000;

private:
    mutable std::mutex mutex_;
    std::vector<std::string> captured_;
    bool echo_ = true;
    bool verbose_ = false;
};

/// The longest value from outside the game (an address, a server's reason) a line quotes whole.
inline constexpr std::size_t kMaxLoggedValue = 256;
/// `value`, which came from outside the game, ready to quote in a log line: control characters
/// escaped as Write escapes them, and a value longer than `maxBytes` cut there (at a whole
/// character) and marked "... (N bytes)".
std::string LogValue(std::string_view value, std::size_t maxBytes = kMaxLoggedValue);

inline void LogDebug(std::string_view text) { Log::Get().Write(LogLevel::Debug, text); }
inline void LogInfo(std::string_view text) { Log::Get().Write(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log::Get().Write(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log::Get().Write(LogLevel::Error, text); }

}  // namespace dovo
