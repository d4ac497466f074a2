// Every run of the app gets its web requests, under the default limits, with the certificate
// authority of --ca-file added, and paced to the virtual clock when headless.
#include "engine/app/app.h"
#include "engine/net/web_request.h"

namespace dovo::net {
namespace {

[[maybe_unused]] const bool kJoinsEveryRun = [] {
    App::RegisterStartHook([](App& app) {
        NetSettings settings;
        settings.extraCaFile = app.options().caFile;
        settings.paceWithVirtualClock = app.options().headless;
        WebRequests::Install(app.world(), std::move(settings));
    });
    return true;
}();

}  // namespace
}  // namespace dovo::net
