// Cross-promotion: reading a large catalogue, and what web requests in flight cost a frame.
//
// BM_CatalogueParseAndFilter/N: the manager's parse and filter of a catalogue of N entries
// (split over the three lists, one in twenty broken or naming this app), as the download
// routine runs it once the text has arrived.
// BM_MenuFrameWithDownloads/K: one frame of the real main menu (assets/) while K image
// downloads from a local HTTPS server trickle in (the window's settings: no pacing), against
// K = 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crosspromo/cp_manager.h"
#include "engine/app/app.h"
#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/net/web_request.h"
#include "engine/scene/scene_manager.h"
#include "headless_game.h"
#include "support/crosspromo/catalogue_server.h"
#include "support/temp_dir.h"

namespace {

std::string Catalogue(int entries, const std::string& self) {
    const char* lists[] = {"bannericonads", "bannerrectads", "interstitialads"};
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<catalogue>\n";
    for (int l = 0; l < 3; ++l) {
        xml += std::string("  <") + lists[l] + ">\n";
        for (int i = l; i < entries; i += 3) {
            const std::string id = i % 20 == 7 ? self : "com.example.app" + std::to_string(i);
            xml += "    <ad>\n      <identifier>" + id + "</identifier>\n";
            xml += "      <imagelink>https://cdn.example.com/cp/images/app" + std::to_string(i) +
                   ".png</imagelink>\n";
            if (i % 20 != 13)  // a broken entry: no store link
                xml += "      <storelink>market://details?id=" + id + "</storelink>\n";
            xml += "    </ad>\n";
        }
        xml += std::string("  </") + lists[l] + ">\n";
    }
    return xml + "</catalogue>\n";
}

void BM_CatalogueParseAndFilter(benchmark::State& state) {
    dovo::Log::Get().SetEcho(false);
    dovo::World world;
    dovo::AppServices::Of(world).SetIdentifier("com.dovovozuzu.trashtruck");
    auto* manager = world.CreateObject("CPManager").AddComponent<game::CPManager>();
    const std::string text =
        Catalogue(static_cast<int>(state.range(0)), "com.dovovozuzu.trashtruck");
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager->SetupCatalogue(text));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["kept"] = static_cast<double>(manager->GetBannerIconAdsList().size() +
                                                 manager->GetBannerRectAdsList().size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CatalogueParseAndFilter)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithDownloads(benchmark::State& state) {
    CatalogueServer server;
    if (!server.error().empty()) {
        state.SkipWithError(server.error().c_str());
        return;
    }
    const dovo::test::TempDir temp("cp-bench");
    const auto dir = temp / "data";
    const dovo::AppOptions options = dovo::bench::HeadlessOptions(dir);
    {
        dovo::App app(options);
        if (!dovo::bench::StartOrSkip(app, state)) return;
        dovo::net::NetSettings settings;
        settings.extraCaFile = server.caFile();
        settings.lowSpeedBytesPerSecond = 0;  // keep the trickles going for the whole run
        auto& net = dovo::net::WebRequests::Install(app.world(), settings);
        constexpr double kFrame = 1.0 / 60;
        for (int i = 0; i < 120; ++i) app.Frame(kFrame);  // past the menu's loading
        std::vector<dovo::net::WebRequestPtr> downloads;
        for (int i = 0; i < state.range(0); ++i)
            downloads.push_back(
                net.Get(server.base() + "/h/trickle", dovo::net::WebRequestKind::Texture));
        for (int i = 0; i < 30; ++i) app.Frame(kFrame);  // connected, trickling

        for (auto _ : state) app.Frame(kFrame);

        std::size_t running = 0;
        for (const auto& d : downloads) running += !d->IsDone();
        state.counters["in_flight"] = static_cast<double>(running);
    }
}
BENCHMARK(BM_MenuFrameWithDownloads)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
