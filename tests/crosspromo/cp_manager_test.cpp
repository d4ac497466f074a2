/*
 * Runs a table of catalogue texts through the cross-promotion manager and checks what is left of
 * them in its three ad lists. For each case the loop publishes the text on the fixture's server
 * under the case name, loads a fresh run that points at it and waits for the download to settle.
 * Lists, flags, captured log and prepared interstitial are then compared with the case. One server
 * serves the whole table, so the case name is what ties a run to its catalogue.
 */
#include "crosspromo/cp_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/crosspromo/cp_run.h"

using game::CPManager;

namespace {

// What a list of the manager holds, as the queries read it: "identifier|storelink" per entry.
std::vector<std::string> Entries(const CPManager& manager, const std::string& list) {
    std::vector<std::string> out;
    // The value is kept in a local because the loop below iterates over a reference into it. A
    // field that is not a list makes std::get throw, so it fails the test instead of passing for
    // an empty list.
    const dovo::FieldValue value = CrossPromoRun::Field(manager, list);
    for (const dovo::FieldValue& entry : std::get<dovo::FieldList>(value.value)) {
        const auto& fields = std::get<dovo::FieldStruct>(entry.value);
        // Entries are read by position: 0 is the identifier, 2 the store link, and the image link
        // between them is only counted. It is an EXPECT because the ASSERT macros cannot be used
        // in a function that returns a value.
        EXPECT_EQ(fields.size(), 3u);
        out.push_back(std::get<std::string>(fields[0].second.value) + "|" +
                      std::get<std::string>(fields[2].second.value));
    }
    return out;
}

// Pastes its arguments in unescaped, which lets cases pass broken markup such as "&nope;" as a
// store link. "{base}" stays as written here; the server puts its own address in its place.
std::string Ad(const std::string& id, const std::string& store,
               const std::string& image = "{base}/img/8x8.png") {
    return "<ad><identifier>" + id + "</identifier><imagelink>" + image +
           "</imagelink><storelink>" + store + "</storelink></ad>";
}

class CPManagerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no case runs against a server
    // that did not start.
    void SetUp() override { ASSERT_EQ(server.error(), ""); }
    CatalogueServer server;
};

// The catalogue rules, one catalogue per case: the three lists and their flags after the
// download has settled. The app's own identifier here is "com.dovovozuzu.cptest".
TEST_F(CPManagerTest, FiltersEachCatalogueIntoItsListsAndFlags) {
    // The expected lists are compared whole and in catalogue order. An empty `refused` means the
    // catalogue must be accepted, even if nothing in it ends up in a list.
    struct Case {
        std::string name;
        std::string xml;
        std::vector<std::string> icons, rects, interstitials;
        std::string refused = {};  // why the log says it is not a catalogue
    };
    // A good catalogue of one icon, with `before`, `inside` (within its list) and `after` it:
    // each malformed case below would read as that icon if it were not refused.
    const auto around = [](const std::string& before, const std::string& inside,
                           const std::string& after) {
        return before + "<c><bannericonads>" + Ad("a", "s") + inside + "</bannericonads></c>" +
               after;
    };
    const std::string self = "com.dovovozuzu.cptest";
    // In the first case eight elements shrink to a and d: <Ad> differs in letter case, b has no
    // storelink, c no imagelink, the next no identifier, and the last two no children at all. The
    // second shows that the own identifier is matched exactly, so a leading space or capitals keep
    // an entry, and that an empty identifier is kept where a missing one is not.
    const std::vector<Case> cases = {
        {"broken-entries-dropped",
         "<catalogue><bannericonads>" + Ad("a", "s-a") +
             "<Ad><identifier>x</identifier>"
             "<imagelink>i</imagelink><storelink>s</storelink></Ad>" +
             "loose text<!-- a comment -->" +
             "<ad><identifier>b</identifier><imagelink>i</imagelink></ad>" +
             "<ad><identifier>c</identifier><storelink>s</storelink></ad>" +
             "<ad><imagelink>i</imagelink><storelink>s</storelink></ad>" + "<ad/>" +
             "<ad>   </ad>" + Ad("d", "s-d") + "</bannericonads></catalogue>",
         {"a|s-a", "d|s-d"},
         {},
         {}},
        {"own-app-dropped-empty-identifier-kept",
         "<c><bannericonads>" + Ad(self, "s-self") + Ad("", "s-empty") +
             Ad(" " + self, "s-spaced") + Ad("COM.DOVOVOZUZU.CPTEST", "s-upper") +
             "</bannericonads>"
             "<bannerrectads>" +
             Ad(self, "r-self") +
             "</bannerrectads>"
             "<interstitialads>" +
             Ad(self, "i-self") + Ad("z", "i-z") + "</interstitialads></c>",
         {"|s-empty", " " + self + "|s-spaced", "COM.DOVOVOZUZU.CPTEST|s-upper"},
         {},
         {"z|i-z"}},
        {"only-icons",
         "<c><bannericonads>" + Ad("a", "s") + "</bannericonads></c>",
         {"a|s"},
         {},
         {}},
        {"first-list-of-a-name-only",
         "<c><bannerrectads>" + Ad("first", "1") + "</bannerrectads><bannerrectads>" +
             Ad("second", "2") + "</bannerrectads></c>",
         {},
         {"first|1"},
         {}},
        {"values-whole-and-untrimmed",
         "<c><interstitialads><ad><identifier>x<b>y</b></identifier><imagelink>{base}/img/8x8.png</"
         "imagelink>"
         "<storelink>\n  market://details?id=a&amp;b<![CDATA[&c]]>\n</storelink><extra/></ad>"
         "</interstitialads></c>",
         {},
         {},
         {"xy|\n  market://details?id=a&b&c\n"}},
        {"names-are-case-sensitive-and-direct",
         "<c><BannerIconAds>" + Ad("a", "s") + "</BannerIconAds><group><bannerrectads>" +
             Ad("b", "s") +
             "</bannerrectads></group><interstitialads><AD><identifier>q</identifier>"
             "<imagelink>i</imagelink><storelink>s</storelink></AD></interstitialads></c>",
         {},
         {},
         {}},
        {"empty-root", "<catalogue/>", {}, {}, {}},
        {"root-of-text-only", "<catalogue>nothing here</catalogue>", {}, {}, {}},
        {"empty-lists", "<c><bannericonads/><bannerrectads>  </bannerrectads></c>", {}, {}, {}},
        {"well-formed-around-the-root",
         around("<?xml version=\"1.0\"?>\n<!-- made by hand -->\n", "", "\n<?pi x?>\n"),
         {"a|s"},
         {},
         {}},
        {"not-xml", "this is not a catalogue", {}, {}, {}, "text outside the root element"},
        {"two-roots", "<a/><b/>", {}, {}, {}, "a second root element <b>"},
        {"a-catalogue-then-a-second-root",
         around("", "", "<c/>"),
         {},
         {},
         {},
         "a second root element <c>"},
        {"text-after-the-root",
         around("", "", "trailing"),
         {},
         {},
         {},
         "text outside the root element"},
        {"text-before-the-root",
         around("leading", "", ""),
         {},
         {},
         {},
         "text outside the root element"},
        {"bare-ampersand",
         around("", "<!-- ok & fine -->" + Ad("x", "a & b"), ""),
         {},
         {},
         {},
         "a bare '&' at byte"},
        {"undefined-entity",
         around("", Ad("x", "&nope;"), ""),
         {},
         {},
         {},
         "the undefined entity &nope; at byte"},
        {"duplicate-attribute",
         around("", "<ad id=\"1\" id=\"2\"/>", ""),
         {},
         {},
         {},
         "the duplicate attribute \"id\" at byte"},
        {"angle-bracket-in-an-attribute",
         around("", "<ad id=\"<\"/>", ""),
         {},
         {},
         {},
         "'<' in the value of attribute \"id\""},
        {"a-character-xml-forbids",
         around("", Ad("x", "&#0;"), ""),
         {},
         {},
         {},
         "a character reference &#0; to no character XML allows"},
        {"a-raw-control-character",
         around("", Ad("x", "bell\x07"), ""),
         {},
         {},
         {},
         "the control character 0x7, which XML does not allow"},
        {"a-second-xml-declaration",
         around("<?xml version=\"1.0\"?>", "", "<?xml version=\"1.0\"?>"),
         {},
         {},
         {},
         "an XML declaration that is not at the very start"},
        {"dashes-in-a-comment",
         around("", "<!-- a -- b -->", ""),
         {},
         {},
         {},
         "\"--\" inside a comment"},
        {"entity-declarations-never-expanded",
         "<!DOCTYPE c [<!ENTITY lol \"lol\">]><c><bannericonads>" + Ad("&lol;", "s") +
             "</bannericonads></c>",
         {},
         {},
         {},
         "the entity &lol; (declared entities are never expanded)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.WriteCatalogue(c.name, c.xml);
        CrossPromoRun run(server, server.CatalogueHost(c.name));
        // Throws away the lines logged so far, so that a refusal from the previous case is not
        // taken for one of this case.
        dovo::Log::Get().TakeCaptured();
        ASSERT_EQ(run.Load("Empty"), "");
        CPManager& manager = run.manager();
        ASSERT_TRUE(run.Settle());
        const auto lines = dovo::Log::Get().TakeCaptured();
        // `refused` has to match the start of the reason, so a case can stop before a varying
        // part, as "a bare '&' at byte" does before the offset. With an empty `refused` the search
        // matches a refusal for whatever reason, and the comparison below then fails an accepted
        // case that logged one.
        const bool refused = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with("crosspromo: [") &&
                   line.find("] not a catalogue (" + c.refused) != std::string::npos;
        });
        EXPECT_EQ(refused, !c.refused.empty()) << testing::PrintToString(lines);
        EXPECT_EQ(Entries(manager, "BannerIconAdsList"), c.icons);
        EXPECT_EQ(Entries(manager, "BannerRectAdsList"), c.rects);
        EXPECT_EQ(Entries(manager, "InterstitialAdsList"), c.interstitials);
        EXPECT_EQ(manager.GetBannerIconAdsList().size(), c.icons.size());
        // The flags follow the filtered lists, not the elements in the XML: in the own-app case
        // <bannerrectads> is there, but its one entry is dropped and the flag must be false.
        EXPECT_EQ(manager.BannerIconAdNodeStatus(), !c.icons.empty());
        EXPECT_EQ(manager.BannerRectAdNodeStatus(), !c.rects.empty());
        EXPECT_EQ(CrossPromoRun::Flag(manager, "IsInterstitialAdsNodeReady"),
                  !c.interstitials.empty());
        // An interstitial list prepares one of its entries with its picture.
        EXPECT_EQ(manager.IsInterstitialAdReady(), !c.interstitials.empty());
        if (!c.interstitials.empty()) {
            // Takes the text after the first '|' of the first entry. This works because the cases
            // with interstitials expect exactly one; with two, the manager might have prepared the
            // other.
            EXPECT_EQ(manager.GetInterstitialAdStoreLink(),
                      c.interstitials.front().substr(c.interstitials.front().find('|') + 1));
            // Fatal, because the next line dereferences the image. The width is that of the
            // 8x8.png which both interstitial cases name.
            ASSERT_TRUE(manager.GetInterstitialAdImage());
            EXPECT_EQ(manager.GetInterstitialAdImage()->width(), 8);
        }
    }
}

}  // namespace
