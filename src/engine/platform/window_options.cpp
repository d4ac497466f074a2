#include "engine/platform/window_options.h"

#include <charconv>

namespace dovo {
namespace {

bool ParseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
           width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

std::string TakeWindowArgs(std::vector<std::string>& args, WindowOptions& options) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool wantsValue = arg == "--screenshot" || arg == "--frames" || arg == "--window";
        if (wantsValue && i + 1 >= args.size()) return arg + " needs a value";
        if (arg == "--screenshot") {
            options.screenshotPath = args[++i];
            if (options.screenshotPath.empty()) return "--screenshot needs a file name";
        } else if (arg == "--frames") {
            if (!ParseInt(args[++i], options.screenshotFrames) || options.screenshotFrames < 1)
                return "--frames needs a whole number of at least 1, got \"" + args[i] + "\"";
        } else if (arg == "--window") {
            if (!ParseSize(args[++i], options.width, options.height))
                return "--window needs a size like 1280x720, got \"" + args[i] + "\"";
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return {};
}

}  // namespace dovo
