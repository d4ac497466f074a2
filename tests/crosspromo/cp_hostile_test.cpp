// Broken and hostile servers, as the player meets them: whatever the catalogue server or the
// servers of its pictures do, the download fails silently within its limit and every view
// stays hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "crosspromo/cp_banner_ad.h"
#include "crosspromo/cp_interstitial_ad.h"
#include "engine/core/log.h"
#include "support/crosspromo/cp_run.h"

namespace {

TEST(CPHostileTest, EveryFailureLeavesTheViewsHiddenWithinItsLimit) {
    CatalogueServer server;
    ASSERT_EQ(server.error(), "");
    // Good catalogues whose every picture is at one hostile path, or a local file.
    const auto catalogue = [](const std::string& image) {
        std::string xml = "<c>";
        for (const char* list : {"bannericonads", "bannerrectads", "interstitialads"})
            xml += std::string("<") + list + "><ad><identifier>a</identifier><imagelink>" + image +
                   "</imagelink><storelink>s</storelink></ad></" + list + ">";
        return xml + "</c>";
    };
    server.WriteCatalogue("pictures-at", catalogue("{base}/h/{param}"));
    server.WriteCatalogue("pictures-in-a-file", catalogue("file:///etc/passwd"));
    // Addresses that would forge a warning line in the log, or make one without end.
    server.WriteCatalogue("pictures-at-a-forging-address",
                          catalogue("{base}/img/8x8.png&#10;warning: forged&#13;&#9;"));
    server.WriteCatalogue("pictures-at-a-long-address",
                          catalogue("{base}/img/" + std::string(15000, 'x')));
    const std::string b = server.base();
    struct Case {
        std::string name;
        std::string host;  // the catalogue host of the run
        bool listsReady;   // the catalogue itself arrived and was read
    };
    const auto pictures = [&](const std::string& hostile) {
        return server.CatalogueHost("pictures-at", hostile);
    };
    const std::vector<Case> cases = {
        {"untrusted certificate", server.untrustedBase() + "/c/full", false},
        {"expired certificate", server.tlsBase("expired") + "/c/full", false},
        {"certificate for another name", server.tlsBase("mismatch") + "/c/full", false},
        {"certificate of an unknown issuer", server.tlsBase("unknown-issuer") + "/c/full", false},
        {"catalogue behind a giant header line", b + "/h/giant-header", false},
        {"catalogue redirected to http", b + "/h/redirect-http", false},
        {"catalogue redirected to file", b + "/h/redirect-file", false},
        {"catalogue in a redirect loop", b + "/h/loop", false},
        {"catalogue trickling", b + "/h/trickle", false},
        {"catalogue without end", b + "/h/endless", false},
        {"catalogue with a lying length", b + "/h/lying-length", false},
        {"catalogue too large", b + "/h/huge-catalogue", false},
        {"catalogue malformed", b + "/h/malformed", false},
        {"catalogue missing", b + "/h/404", false},
        {"connection refused", server.refusedBase(), false},
        {"pictures truncated", pictures("truncated"), true},
        {"pictures not images", pictures("not-image"), true},
        {"pictures claiming 50000 x 50000 pixels", pictures("huge-pixels"), true},
        {"pictures without end", pictures("endless"), true},
        {"pictures trickling", pictures("trickle"), true},
        {"pictures redirected to http", pictures("redirect-http"), true},
        {"pictures on a file address", server.CatalogueHost("pictures-in-a-file"), true},
        {"pictures at an address with line breaks",
         server.CatalogueHost("pictures-at-a-forging-address"), true},
        {"pictures at an address of 15000 bytes",
         server.CatalogueHost("pictures-at-a-long-address"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CrossPromoRun run(server, c.host);
        dovo::Log::Get().TakeCaptured();
        ASSERT_EQ(run.Load(), "");
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(run.Settle(30));
        // Every limit of the tests is 4 s at most; the slack is for a loaded machine.
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                  6);
        run.Frames(2);
        for (const char* view : {"Icon1", "Icon2", "Rect1"})
            EXPECT_FALSE(run.Object(std::string("Canvas/") + view + "/Button").activeInHierarchy())
                << view;
        for (auto* ad : run.world().FindObjectsOfType<game::CPInterstitialAd>(true)) {
            EXPECT_FALSE(ad->CanShowAd());
            EXPECT_FALSE(ad->AdHolder->activeInHierarchy());
        }
        game::CPManager& manager = run.manager();
        EXPECT_EQ(manager.BannerIconAdNodeStatus(), c.listsReady);
        EXPECT_FALSE(manager.IsInterstitialAdReady());
        EXPECT_FALSE(manager.GetInterstitialAdImage());
        EXPECT_TRUE(dovo::AppServices::Of(run.world()).openedUrls().empty());
        // The log says why, in lines of its own making: one line each, of a bounded length.
        const auto lines = dovo::Log::Get().TakeCaptured();
        EXPECT_FALSE(lines.empty());
        for (const std::string& line : lines) {
            EXPECT_TRUE(line.starts_with("net: [") || line.starts_with("crosspromo: [")) << line;
            EXPECT_LT(line.size(), 1024u) << line.substr(0, 200);
            EXPECT_EQ(
                std::count_if(line.begin(), line.end(), [](unsigned char ch) { return ch < 0x20; }),
                0)
                << line;
        }
    }
}

// A catalogue whose every picture is at the pixel cap: each view alone may take one, but all of
// them together stay within the one budget of decoded pictures (two at the cap in the tests).
TEST(CPHostileTest, PicturesAtTheCapForEveryViewShareOneBudget) {
    CatalogueServer server;
    ASSERT_EQ(server.error(), "");
    std::string xml = "<c>";
    for (const char* list : {"bannericonads", "bannerrectads", "interstitialads"})
        xml += std::string("<") + list +
               "><ad><identifier>a</identifier><imagelink>{base}/img/1024x1024.png"
               "</imagelink><storelink>s</storelink></ad></" +
               list + ">";
    server.WriteCatalogue("pictures-at-the-cap", xml + "</c>");
    CrossPromoRun run(server, server.CatalogueHost("pictures-at-the-cap"));
    ASSERT_EQ(run.Load(), "");
    ASSERT_TRUE(run.Settle(30));
    int shown = 0;
    for (const char* view : {"Icon1", "Icon2", "Rect1"})
        shown += run.Object(std::string("Canvas/") + view + "/Button").activeInHierarchy();
    shown += run.manager().IsInterstitialAdReady();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(run.net().decodedPixelsInUse(), run.net().settings().maxDecodedPixels);
    EXPECT_GE(run.net().started(), 5u);  // the catalogue and four pictures were asked for
}

}  // namespace
