// The ad stand-in's part of scripted play (docs/automation.md): the `ads ...` commands acting as
// the network or as the player, and the `print ads-requests` query. `print ads` lists the game's
// banner slots, which the SDK does not know; the ad manager registers it.
#include <optional>
#include <string>
#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/automation/automation.h"

namespace dovo::adsdk {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw ScriptFailure{message}; }

// The full-screen kind on screen, if any.
std::optional<AdKind> ShownKind(const Sdk& sdk) {
    // The first shown kind in kAllAdKinds order is the answer; a banner is passed over, since it
    // can be up without any full-screen ad.
    const Snapshot snapshot = sdk.GetSnapshot();
    for (AdKind kind : kAllAdKinds) {
        if (kind != AdKind::Banner && snapshot.Of(kind) == FullScreenState::Shown) return kind;
    }
    return std::nullopt;
}

// Digits alone are taken, so a sign, a space or a point fails the script. Nine digits at most keep
// the value at or below 999999999, which fits a 32-bit int, so std::stoi cannot throw here.
int ParseCount(const ScriptWord& word) {
    const std::string& text = word.text;
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        Fail("ads fail: \"" + text + "\" is not a count");
    return std::stoi(text);
}

void AdsCommand(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    const char* usage = "usage: ads fill|nofill|fail KIND N|close|earn|showfail";
    if (args.empty()) Fail(usage);
    Sdk& sdk = Sdk::Of(ctx.world());
    const std::string& what = args[0].text;
    // A one-word form with extra words, such as `ads fill now`, matches no branch below and ends
    // in the usage message.
    const bool single = args.size() == 1;
    if (what == "fill" && single) {
        sdk.SetFill(true);
    } else if (what == "nofill" && single) {
        sdk.SetFill(false);
    } else if (what == "showfail" && single) {
        sdk.FailNextShow();
    } else if (what == "fail") {
        if (args.size() != 3) Fail("usage: ads fail KIND N");
        const auto kind = ParseAdKind(args[1].text);
        if (!kind)
            Fail("ads fail: unknown kind \"" + args[1].text +
                 "\" (interstitial, rewarded, rewardedinterstitial or banner)");
        sdk.FailNextLoads(*kind, ParseCount(args[2]));
    } else if (what == "close" && single) {
        if (!sdk.CloseAd()) Fail("ads close: no full-screen ad is on screen");
    } else if (what == "earn" && single) {
        // Only a refused reward goes on. The checks after it find the reason by elimination:
        // nothing is shown, an interstitial is shown, or else a rewarding kind is up and has been
        // paid.
        if (sdk.EarnReward()) return;
        const auto shown = ShownKind(sdk);
        if (!shown) Fail("ads earn: no full-screen ad is on screen");
        if (*shown == AdKind::Interstitial) Fail("ads earn: the ad on screen is an interstitial");
        Fail("ads earn: the " + std::string(ToString(*shown)) + " ad on screen has paid already");
    } else {
        Fail(usage);
    }
}

QueryResult AdsRequestsQuery(ScriptContext& ctx, const std::vector<ScriptWord>& args) {
    if (!args.empty()) Fail("print ads-requests takes no further words");
    std::vector<std::string> lines = Sdk::Of(ctx.world()).FormatRequests();
    // Taken before the lines are moved into the result, while the size is still theirs.
    const std::string count = std::to_string(lines.size());
    return {count, std::move(lines)};
}

// Constructing this constant runs the lambda during static initialisation, so both names reach the
// tables without a call from elsewhere.
const ScriptRegistration kRegistration([] {
    RegisterScriptCommand("ads", AdsCommand);
    RegisterScriptQuery("ads-requests", AdsRequestsQuery);
});

}  // namespace
}  // namespace dovo::adsdk
