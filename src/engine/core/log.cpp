#include "engine/core/log.h"

#include <cstdio>

namespace dovo {

Log& Log::Get() {
    static Log log;
    return log;
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    // Bounded, so a long run that never reads its log does not grow without end.
    if (captured_.size() >= kMaxCaptured) captured_.erase(captured_.begin(), captured_.begin() + kMaxCaptured / 2);
    captured_.emplace_back(text);
    if (!echo_ || (level == LogLevel::Debug && !verbose_)) return;
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                         : level == LogLevel::Debug   ? "debug: "
                                                      : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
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
