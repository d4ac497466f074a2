// The cross-promotion catalogue reader: any bytes as a downloaded catalogue, parsed and filtered
// by a fresh manager as its download routine does once the text has arrived (the manager never
// starts, so nothing is fetched). The lists, their flags and every value of every kept entry are
// then read as the views and queries read them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "crosspromo/cp_manager.h"
#include "engine/app/app_services.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

void ReadList(bool ready, const game::CPAdNodeList& list) {
    // A flag and its list must agree: the views show a list only while its flag is up.
    if (ready == list.empty()) std::abort();
    for (const pugi::xml_node entry : list) {
        if (std::string(entry.name()) != "ad") std::abort();
        for (const char* name : {"identifier", "imagelink", "storelink"})
            static_cast<void>(game::CPEntryValue(entry, name));
    }
    static_cast<void>(dovo::Codec<game::CPAdNodeList>::Get(list));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        dovo::Log::Get().SetEcho(false);
        return true;
    }();
    static_cast<void>(once);
    dovo::World world;
    dovo::AppServices::Of(world).SetIdentifier("com.dovovozuzu.cptest");
    auto* manager = world.CreateObject("CPManager").AddComponent<game::CPManager>();
    const std::string text(reinterpret_cast<const char*>(data), size);
    static_cast<void>(manager->SetupCatalogue(text));
    ReadList(manager->BannerIconAdNodeStatus(), manager->GetBannerIconAdsList());
    ReadList(manager->BannerRectAdNodeStatus(), manager->GetBannerRectAdsList());
    if (manager->IsInterstitialAdReady()) std::abort();  // no picture can have arrived
    return 0;
}
