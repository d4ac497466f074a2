// The browser's way to hand an address over (app/app_services.h): a new tab, with no way back
// to this page from it.
#include <emscripten.h>

#include "engine/app/app_services.h"

namespace dovo {
namespace {

// JavaScript, not C++: clang-format would break its operators and regular expressions.
// clang-format off
EM_JS(int, dovo_page_open, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener") !== null || 1;
});
// clang-format on

}  // namespace

bool LaunchUrlHandler(const std::string&, const std::string& url) {
    return dovo_page_open(url.c_str()) != 0;
}

}  // namespace dovo
