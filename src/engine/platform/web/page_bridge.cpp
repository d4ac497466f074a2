// What the page (web/page.js) reaches of a run in the browser:
//   - the store's flushes go on to IndexedDB: after each commit the page syncs the data
//     directory's file system (IDBFS) there, and a flush counts once IndexedDB has it
//     (the page's dovo.persisted() says when);
//   - the script runner of the headless mode on the live game: dovo_run_script takes a
//     script's text, runs it as `--headless --script` would (the same commands, the same
//     output), and answers {"status": N, "out": "...", "err": "..."}.
// Both join every run through the app's start hook; the page speaks to the app of the world
// this process runs (app/process_world.h), which the hook marks with a PageBridge.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/app.h"
#include "engine/app/process_world.h"
#include "engine/automation/runner.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace dovo {
namespace {

// JavaScript, not C++: clang-format would break its operators and regular expressions.
// clang-format off
EM_JS(void, dovo_page_persist, (), {
    if (Module["dovoPersist"]) Module["dovoPersist"]();
});
// clang-format on

// The app of a world, for the page's calls into it; it goes with the world.
class PageBridge final : public Subsystem {
public:
    explicit PageBridge(App& app) : app(app) {}
    App& app;
};

const bool kRegistered = [] {
    App::RegisterStartHook([](App& app) {
        app.world().AddSubsystem(std::make_shared<PageBridge>(app));
        if (Store* store = app.store()) store->SetOnFlushed([] { dovo_page_persist(); });
    });
    return true;
}();

// The app the page speaks to: the one whose world this process runs; null before it opens.
App* PageApp() {
    World* world = ProcessWorld::Get();
    PageBridge* bridge = world ? world->GetSubsystem<PageBridge>() : nullptr;
    return bridge ? &bridge->app : nullptr;
}

}  // namespace
}  // namespace dovo

extern "C" {

/// Runs `script` on the page's run; returns the answer as JSON, in memory from malloc (the
/// caller frees it).
EMSCRIPTEN_KEEPALIVE char* dovo_run_script(const char* script) {
    nlohmann::json answer;
    dovo::App* app = dovo::PageApp();
    if (!app) {
        answer = {{"status", 2}, {"out", ""}, {"err", "no game runs in this page"}};
    } else {
        std::ostringstream out, err;
        std::istringstream in(script ? script : "");
        dovo::ScriptRunner runner(*app, out, err);
        const int status = runner.Run(in, "<page>");
        answer = {{"status", status}, {"out", out.str()}, {"err", err.str()}};
    }
    const std::string text = answer.dump();
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // extern "C"
