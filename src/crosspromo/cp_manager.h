#pragma once
// The cross-promotion catalogue: the maker's other apps, downloaded once per run as an XML
// document from the maker's web server and filtered into three lists (banner icons, banner
// rectangles, the full-screen interstitial). It lives for the whole run (it survives scene
// loads) and any code reaches it through CPManager::Instance(), a process-wide manager
// (engine/app/process_manager.h); the views poll its readiness
// flags and read its lists, and ask it for the next interstitial entry after each show.
//
// Catalogue:
//   <anything>
//     <bannericonads> <ad><identifier/><imagelink/><storelink/></ad> ... </bannericonads>
//     <bannerrectads> ... </bannerrectads>
//     <interstitialads> ... </interstitialads>
//   </anything>
// Names are compared exactly; only the first list of each name is read; values are the whole
// text of their element, untrimmed; entries keep document order. Entries that are not an
// "ad" element with all three values, and entries naming this app itself, are dropped.
//
// Everything is silent and final for the run: a failed download or an unusable catalogue
// leaves the flags false, so the views stay hidden. Nothing happens while the stored
// "IsAdRemoved" is anything but "No". Main thread only.
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "crosspromo/cp_nodes.h"
#include "engine/app/process_manager.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/ui/sprite.h"

namespace game {

class CPManager : public dovo::Behaviour, public dovo::ProcessManager<CPManager> {
    DOVO_COMPONENT(CPManager)

    /// Starts with the testing catalogue's address; waking switches it to production.
    CPManager();

    // `instance` and Instance() are the process-wide manager's (engine/app/process_manager.h).
    // A manager that Instance() creates starts the catalogue download in the next frame.

    /// Whether each list holds at least one entry; never true before the catalogue arrived.
    bool BannerIconAdNodeStatus();
    bool BannerRectAdNodeStatus();
    /// The filtered lists, valid while the manager lives (entries of its document).
    CPAdNodeList GetBannerIconAdsList();
    CPAdNodeList GetBannerRectAdsList();

    /// An interstitial entry is chosen and its picture has arrived.
    bool IsInterstitialAdReady();
    /// The picture of the chosen interstitial entry (null before the first one arrived).
    dovo::TextureRef GetInterstitialAdImage();
    /// The store link of the chosen interstitial entry.
    std::string GetInterstitialAdStoreLink();
    /// Chooses an interstitial entry at random and downloads its picture; not ready until
    /// the picture has arrived. Does nothing while the interstitial list is empty.
    void LoadInterstitialAd();

    /// Parses a downloaded catalogue into the document and filters its three lists, setting
    /// their flags; false when it is no catalogue or an empty one (the download routine's
    /// steps after the download; benchmarks call it directly).
    bool SetupCatalogue(const std::string& text);

    /// The testing and production catalogues, both on the maker's host.
    static constexpr const char* kTestingPath = "/cp/xmls/cpadstesting.xml";
    static constexpr const char* kProductionPath = "/cp/xmls/googlecpads.xml";

protected:
    void Awake() override;
    void Start() override;

private:
    /// Downloads and parses the catalogue, filters the three lists and prepares the first
    /// interstitial entry.
    dovo::Routine LoadCpAdsXmlCo();
    /// Drops the unusable entries of `list` and stores what remains under `listName`'s field;
    /// whether any entry remains.
    bool FilterAndSetupAdNode(const std::string& listName, pugi::xml_node list);
    /// Downloads the chosen interstitial entry's picture.
    dovo::Routine DownloadInterstitialAdImageCo(std::string imageLink);

    std::string CpAdsXmlFileLink;
    pugi::xml_document CpAdsXml;
    CPAdNodeList BannerIconAdsList;
    bool IsBannerIconAdsNodeReady = false;
    CPAdNodeList BannerRectAdsList;
    bool IsBannerRectAdsNodeReady = false;
    CPAdNodeList InterstitialAdsList;
    bool IsInterstitialAdsNodeReady = false;
    bool IsInterstitialAdReadyToDisplay = false;
    dovo::TextureRef InterstitialAdTexture;
    std::string InterstitialAdStoreLink;

    // Only the latest chosen entry's picture may arrive: an older download still running when
    // the next entry is chosen would pair its picture with the new entry's link.
    dovo::RoutineHandle imageDownload_;
};

}  // namespace game
