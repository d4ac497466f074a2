/*
 * Downloads the catalogue, filters it and keeps one interstitial entry prepared. Start launches
 * the download; SetupCatalogue parses the text into CpAdsXml and passes each list it finds to
 * FilterAndSetupAdNode, which prunes the document in place and stores handles to the surviving
 * nodes. LoadInterstitialAd then picks an entry, and its picture's arrival raises the ready flag
 * that views poll. The lists point into CpAdsXml, so resetting or reloading that document
 * invalidates them.
 */
#include "crosspromo/cp_manager.h"

#include "crosspromo/cp_store.h"
#include "crosspromo/cp_xml.h"
#include "engine/app/app_services.h"
#include "engine/app/process_world.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/net/web_request.h"

namespace game {

DOVO_REFLECT(CPManager, type) {
    type.Base<dovo::Behaviour>()
        .State("CpAdsXmlFileLink", &CPManager::CpAdsXmlFileLink)
        .State("CpAdsXml", &CPManager::CpAdsXml)
        .State("BannerIconAdsList", &CPManager::BannerIconAdsList)
        .State("IsBannerIconAdsNodeReady", &CPManager::IsBannerIconAdsNodeReady)
        .State("BannerRectAdsList", &CPManager::BannerRectAdsList)
        .State("IsBannerRectAdsNodeReady", &CPManager::IsBannerRectAdsNodeReady)
        .State("InterstitialAdsList", &CPManager::InterstitialAdsList)
        .State("IsInterstitialAdsNodeReady", &CPManager::IsInterstitialAdsNodeReady)
        .State("IsInterstitialAdReadyToDisplay", &CPManager::IsInterstitialAdReadyToDisplay)
        .State("InterstitialAdTexture", &CPManager::InterstitialAdTexture)
        .State("InterstitialAdStoreLink", &CPManager::InterstitialAdStoreLink)
        .Static("instance", &CPManager::instance)
        .Method("BannerIconAdNodeStatus", &CPManager::BannerIconAdNodeStatus)
        .Method("GetBannerIconAdsList", &CPManager::GetBannerIconAdsList)
        .Method("BannerRectAdNodeStatus", &CPManager::BannerRectAdNodeStatus)
        .Method("GetBannerRectAdsList", &CPManager::GetBannerRectAdsList)
        .Method("IsInterstitialAdReady", &CPManager::IsInterstitialAdReady)
        .Method("GetInterstitialAdImage", &CPManager::GetInterstitialAdImage)
        .Method("GetInterstitialAdStoreLink", &CPManager::GetInterstitialAdStoreLink)
        .Method("LoadInterstitialAd", &CPManager::LoadInterstitialAd)
        .Method("LoadCpAdsXmlCo", &CPManager::LoadCpAdsXmlCo)
        .Method("DownloadInterstitialAdImageCo", &CPManager::DownloadInterstitialAdImageCo);
}

namespace {

// The maker's host before the manager has a world of its own: that of the world this process
// runs (none: no host).
std::string HostBeforeWake() {
    dovo::World* world = dovo::ProcessWorld::Get();
    return world ? dovo::AppServices::Of(*world).catalogueHost() : std::string();
}

}  // namespace

// The address is a provisional one, replaced in Awake once this manager has claimed the instance.
CPManager::CPManager() : CpAdsXmlFileLink(HostBeforeWake() + kTestingPath) {}

void CPManager::Awake() {
    // A later scene's manager: the first one keeps the catalogue of this run.
    if (!ClaimInstance(*this)) return;
    CpAdsXmlFileLink = dovo::AppServices::Of(world()).catalogueHost() + kProductionPath;
}

void CPManager::Start() {
    // The switch is checked before the download only; with it off here the lists stay empty and
    // their flags false.
    if (!CrossPromotionIsOn(world())) return;
    CpAdsXml.reset();
    StartCoroutine(LoadCpAdsXmlCo());
}

bool CPManager::BannerIconAdNodeStatus() { return IsBannerIconAdsNodeReady; }
// The returned vector is a copy, but its nodes are handles into CpAdsXml, not copies of the
// entries.
CPAdNodeList CPManager::GetBannerIconAdsList() { return BannerIconAdsList; }
bool CPManager::BannerRectAdNodeStatus() { return IsBannerRectAdsNodeReady; }
CPAdNodeList CPManager::GetBannerRectAdsList() { return BannerRectAdsList; }
bool CPManager::IsInterstitialAdReady() { return IsInterstitialAdReadyToDisplay; }
// May still be the previous entry's picture while a new one downloads, so check
// IsInterstitialAdReady first.
dovo::TextureRef CPManager::GetInterstitialAdImage() { return InterstitialAdTexture; }
std::string CPManager::GetInterstitialAdStoreLink() { return InterstitialAdStoreLink; }

dovo::Routine CPManager::LoadCpAdsXmlCo() {
    // The request goes with this routine, however it ends.
    const dovo::net::WebRequestPtr request = dovo::net::GetText(world(), CpAdsXmlFileLink);
    co_await dovo::WaitFor(request);
    if (!request->success()) co_return;

    // Both tests are needed: SetupCatalogue also succeeds for a catalogue that has no usable
    // interstitial list.
    if (SetupCatalogue(request->text()) && IsInterstitialAdsNodeReady) LoadInterstitialAd();
}

// Fills the lists independently, so a missing or unusable one does not stop the others.
bool CPManager::SetupCatalogue(const std::string& text) {
    // Every text is kept, whitespace too, so values are whole and untrimmed; comments are
    // nodes as in the file. Entity declarations are never expanded, so a small file cannot
    // grow into a huge document; a document that is not well-formed is no catalogue.
    if (std::string why;
        !ParseWellFormed(text, pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_comments,
                         CpAdsXml, why)) {
        dovo::LogWarning("crosspromo: [" + dovo::LogValue(CpAdsXmlFileLink) +
                         "] not a catalogue (" + dovo::LogValue(why) + ")");
        return false;
    }
    const pugi::xml_node root = CpAdsXml.document_element();
    // With white space kept as nodes, a root written as <a/> stops here, while <a> </a> goes on,
    // finds no lists and returns true with the flags still false.
    if (!root.first_child()) return false;

    if (const pugi::xml_node list = root.child("bannericonads"))
        IsBannerIconAdsNodeReady = FilterAndSetupAdNode("bannericonads", list);
    if (const pugi::xml_node list = root.child("bannerrectads"))
        IsBannerRectAdsNodeReady = FilterAndSetupAdNode("bannerrectads", list);
    if (const pugi::xml_node list = root.child("interstitialads"))
        IsInterstitialAdsNodeReady = FilterAndSetupAdNode("interstitialads", list);
    return true;
}

// Works in three passes: drop malformed entries, drop this app's own, then collect the rest. The
// emptiness test is repeated after each removal, so a list that promotes only this app returns
// false and its field is left untouched.
bool CPManager::FilterAndSetupAdNode(const std::string& listName, pugi::xml_node list) {
    if (!list.first_child()) return false;

    // Only complete "ad" elements stay.
    for (pugi::xml_node child = list.first_child(); child;) {
        // Taken before the removal, because remove_child destroys the node and its sibling link
        // with it.
        const pugi::xml_node next = child.next_sibling();
        // White space and comments are child nodes too under the parse options used, so the type
        // is tested as well as the name. The three value elements need only be present: an empty
        // <imagelink/> passes.
        const bool usable = child.type() == pugi::node_element &&
                            std::string_view(child.name()) == "ad" && child.first_child() &&
                            child.child("imagelink") && child.child("storelink") &&
                            child.child("identifier");
        if (!usable) list.remove_child(child);
        child = next;
    }
    if (!list.first_child()) return false;

    // Nor is this app promoted to itself; an entry without an identifier stays.
    const std::string& self = dovo::AppServices::Of(world()).identifier();
    for (pugi::xml_node entry = list.first_child(); entry;) {
        const pugi::xml_node next = entry.next_sibling();
        const std::string identifier = CPEntryValue(entry, "identifier");
        // The comparison is exact and the value untrimmed, so an identifier with spaces or a line
        // break around it does not match and the entry stays.
        if (!identifier.empty() && identifier == self) list.remove_child(entry);
        entry = next;
    }
    if (!list.first_child()) return false;

    // Collected only after both passes, so no handle refers to a removed node.
    CPAdNodeList entries;
    for (pugi::xml_node entry : list.children()) entries.push_back(entry);
    if (listName == "bannericonads")
        BannerIconAdsList = std::move(entries);
    else if (listName == "bannerrectads")
        BannerRectAdsList = std::move(entries);
    else if (listName == "interstitialads")
        InterstitialAdsList = std::move(entries);
    return true;
}

void CPManager::LoadInterstitialAd() {
    // Lowered before anything else changes, so a view polling the flag cannot pair the new link
    // with the old picture.
    IsInterstitialAdReadyToDisplay = false;
    // Only ever asked for once the list is ready; a direct call before has nothing to choose.
    if (InterstitialAdsList.empty()) return;
    // The range's upper end has to be exclusive: with three entries the call gets 0 and 3, and
    // valid indexes are 0 to 2. Nothing rules out choosing the same entry twice running.
    const int count = static_cast<int>(InterstitialAdsList.size());
    const pugi::xml_node entry = InterstitialAdsList[static_cast<std::size_t>(
        dovo::AppServices::Of(world()).RandomRange(0, count))];
    InterstitialAdStoreLink = CPEntryValue(entry, "storelink");
    StopCoroutine(imageDownload_);
    imageDownload_ =
        StartCoroutine(DownloadInterstitialAdImageCo(CPEntryValue(entry, "imagelink")));
}

// The link is taken by value because the routine outlives the call that starts it; a reference to
// the caller's temporary string would dangle after the first wait.
dovo::Routine CPManager::DownloadInterstitialAdImageCo(std::string imageLink) {
    const dovo::net::WebRequestPtr request = dovo::net::GetTexture(world(), imageLink);
    co_await dovo::WaitFor(request);
    // A failed download leaves the ready flag down and is not retried here; another
    // LoadInterstitialAd call is needed to choose again.
    if (!request->success()) co_return;
    InterstitialAdTexture.reset();
    InterstitialAdTexture = request->texture();
    // A request can succeed and still yield no texture; the flag then stays down, so views are not
    // told to show an empty picture.
    if (!InterstitialAdTexture) co_return;
    IsInterstitialAdReadyToDisplay = true;
}

}  // namespace game
