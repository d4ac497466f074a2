#include "engine/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "support/crosspromo/catalogue_server.h"
#include "support/crosspromo/cp_run.h"

using dovo::net::WebRequestKind;
using dovo::net::WebRequestPtr;
using Clock = std::chrono::steady_clock;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        ASSERT_EQ(server.error(), "");
        net = &dovo::net::WebRequests::Install(world, TestNetSettings(server.caFile()));
    }
    /// Steps frames until the request is done; false after `seconds` of wall time.
    bool Finish(const WebRequestPtr& request, double seconds = 8) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!request->IsDone() && Clock::now() < until) world.Step(1.0 / 60);
        return request->IsDone();
    }

    CatalogueServer server;
    dovo::World world;
    dovo::net::WebRequests* net = nullptr;
};

TEST_F(WebRequestTest, FetchesTextAndDecodesPngAndJpegOverVerifiedTls) {
    server.WriteCatalogue("hello", "<catalogue>{param}</catalogue>");
    const auto text = net->Get(server.CatalogueHost("hello", "hi") + "/cp/xmls/googlecpads.xml",
                               WebRequestKind::Text);
    const auto png = net->Get(server.base() + "/img/40x30.png", WebRequestKind::Texture);
    const auto jpeg = net->Get(server.base() + "/img/photo.jpg", WebRequestKind::Texture);
    // A redirect that stays on https is followed; plain http is fetched when asked for.
    const auto moved = net->Get(server.base() + "/h/redirect-ok", WebRequestKind::Texture);
    const auto plain = net->Get(server.httpBase() + "/img/2x2.png", WebRequestKind::Texture);
    for (const auto& r : {text, png, jpeg, moved, plain}) {
        ASSERT_TRUE(Finish(r)) << r->url();
        EXPECT_TRUE(r->success()) << r->url() << ": " << r->error();
    }
    EXPECT_EQ(text->text(), "<catalogue>hi</catalogue>");
    ASSERT_TRUE(png->texture());
    EXPECT_EQ(png->texture()->width(), 40);
    EXPECT_EQ(png->texture()->height(), 30);
    ASSERT_TRUE(jpeg->texture());
    EXPECT_EQ(jpeg->texture()->width(), 24);
    EXPECT_EQ(jpeg->texture()->height(), 16);
    EXPECT_EQ(moved->texture()->width(), 8);
    EXPECT_EQ(net->inFlight(), 0u);
}

// Each hostile or broken server fails the request, with the reason that names the limit that
// caught it, well within the total time-out (4 s in the tests).
TEST_F(WebRequestTest, HostileServersFailWithinTheirLimits) {
    struct Case {
        std::string url;
        WebRequestKind kind;
        std::string reason;  // part of the error
    };
    const std::string b = server.base();
    const std::vector<Case> cases = {
        // The certificate's fault, told apart as libcurl tells it.
        {server.untrustedBase() + "/img/8x8.png", WebRequestKind::Texture,
         "SSL certificate problem: self-signed certificate"},
        {server.tlsBase("expired") + "/img/8x8.png", WebRequestKind::Texture,
         "SSL certificate problem: certificate has expired"},
        {server.tlsBase("mismatch") + "/img/8x8.png", WebRequestKind::Texture,
         "no alternative certificate subject name matches target host name '127.0.0.1'"},
        {server.tlsBase("unknown-issuer") + "/img/8x8.png", WebRequestKind::Texture,
         "SSL certificate problem: unable to get local issuer certificate"},
        {b + "/h/redirect-http", WebRequestKind::Texture, "protocol"},
        {b + "/h/redirect-file", WebRequestKind::Texture, "protocol"},
        {b + "/h/loop", WebRequestKind::Texture, "redirect"},
        {b + "/h/trickle", WebRequestKind::Text, "Timeout"},
        {b + "/h/endless", WebRequestKind::Texture, "over the limit"},
        {b + "/h/lying-length", WebRequestKind::Texture, "partial"},
        {b + "/h/giant-header", WebRequestKind::Text,
         "a header line over the limit of 102400 bytes"},
        {b + "/h/truncated", WebRequestKind::Texture, "does not decode"},
        {b + "/h/not-image", WebRequestKind::Texture, "not a PNG or JPEG"},
        {b + "/h/huge-pixels", WebRequestKind::Texture, "50000 x 50000 pixels is over the limit"},
        {b + "/img/2048x1024.png", WebRequestKind::Texture, "2048 x 1024 pixels is over the limit"},
        {b + "/h/huge-catalogue", WebRequestKind::Text, "over the limit"},
        {b + "/h/404", WebRequestKind::Text, "HTTP status 404"},
        {server.refusedBase() + "/cp/xmls/googlecpads.xml", WebRequestKind::Text, "connect"},
        {"file:///etc/passwd", WebRequestKind::Text, "only http and https"},
        {"ftp://127.0.0.1/x", WebRequestKind::Text, "only http and https"},
    };
    std::vector<WebRequestPtr> requests;
    const auto start = Clock::now();
    for (const Case& c : cases) requests.push_back(net->Get(c.url, c.kind));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(Finish(requests[i]));
        EXPECT_FALSE(requests[i]->success());
        EXPECT_NE(requests[i]->error().find(cases[i].reason), std::string::npos)
            << requests[i]->error();
        EXPECT_TRUE(requests[i]->text().empty());
        EXPECT_FALSE(requests[i]->texture());
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 4.0);
    EXPECT_EQ(net->inFlight(), 0u);
}

// Pictures that each stay under the pixel cap still share one budget while they are held: the
// one that would pass it is refused like a picture over the cap, and a picture let go makes
// room again.
TEST_F(WebRequestTest, DecodedPicturesShareOneBudget) {
    const auto fetch = [&](const std::string& size) {
        auto request = net->Get(server.base() + "/img/" + size + ".png", WebRequestKind::Texture);
        EXPECT_TRUE(Finish(request));
        return request;
    };
    std::vector<dovo::TextureRef> held;
    for (int i = 0; i < 2; ++i) {
        const auto request = fetch("1024x1024");  // the cap of the tests, half their budget
        ASSERT_TRUE(request->success()) << request->error();
        held.push_back(request->texture());
    }
    EXPECT_EQ(net->decodedPixelsInUse(), 2 * 1024 * 1024);
    for (const char* size : {"1024x1024", "8x8"}) {
        const auto refused = fetch(size);
        EXPECT_FALSE(refused->success());
        EXPECT_NE(refused->error().find(
                      "pixels is over what is left of the budget for downloaded pictures "
                      "(2097152 of 2097152 pixels held)"),
                  std::string::npos)
            << refused->error();
    }
    held.pop_back();
    const auto again = fetch("1024x1024");
    EXPECT_TRUE(again->success()) << again->error();
    EXPECT_EQ(net->decodedPixelsInUse(), 2 * 1024 * 1024);
}

TEST_F(WebRequestTest, ABodyAnnouncedOverTheCapIsRefusedAsAnOverlongOne) {
    // lying-length announces 100000 bytes: over the 64 KiB text cap before a byte arrives.
    const auto request = net->Get(server.base() + "/h/lying-length", WebRequestKind::Text);
    ASSERT_TRUE(Finish(request));
    EXPECT_NE(request->error().find("over the limit"), std::string::npos) << request->error();
    // Under the cap the short body is a partial transfer.
    auto settings = net->settings();
    settings.maxTextBytes = 200000;
    net->SetSettings(settings);
    const auto partial = net->Get(server.base() + "/h/lying-length", WebRequestKind::Text);
    ASSERT_TRUE(Finish(partial));
    EXPECT_FALSE(partial->success());
    EXPECT_NE(partial->error().find("Transferred a partial file"), std::string::npos)
        << partial->error();
}

// A stalled server costs a frame nothing beyond its own length: headless frames wait for the
// network at most their real duration, and without pacing not at all.
TEST_F(WebRequestTest, AStalledServerNeverBlocksAFrame) {
    for (const bool paced : {true, false}) {
        SCOPED_TRACE(paced ? "paced" : "not paced");
        auto settings = TestNetSettings(server.caFile());
        settings.paceWithVirtualClock = paced;
        settings.lowSpeedSeconds = 60;  // only the total time-out ends it
        net->SetSettings(settings);
        const auto request = net->Get(server.base() + "/h/stall", WebRequestKind::Text);
        double slowest = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const auto before = Clock::now();
            world.Step(1.0 / 60);
            slowest =
                std::max(slowest, std::chrono::duration<double>(Clock::now() - before).count());
        }
        EXPECT_FALSE(request->IsDone());
        // The budget of a frame is 1/60 s; the margin is for a loaded machine, far below the
        // seconds a blocking wait on the stalled server would take.
        EXPECT_LT(slowest, 0.25);
        request->Release();
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->success());
        EXPECT_EQ(net->inFlight(), 0u);
    }
}

TEST_F(WebRequestTest, ReleasingOrDroppingARequestStopsItsTransfer) {
    auto request = net->Get(server.base() + "/h/stall", WebRequestKind::Text);
    world.Step(1.0 / 60);
    EXPECT_EQ(net->inFlight(), 1u);
    request.reset();  // the routine that held it ended
    EXPECT_EQ(net->inFlight(), 0u);
    // A request that outlives its world reads failed.
    WebRequestPtr orphan;
    {
        dovo::World other;
        auto& otherNet = dovo::net::WebRequests::Install(other, TestNetSettings(server.caFile()));
        orphan = otherNet.Get(server.base() + "/h/stall", WebRequestKind::Text);
    }
    EXPECT_TRUE(orphan->IsDone());
    EXPECT_FALSE(orphan->success());
}

TEST(WebRequestNoServerTest, AWorldWithoutWebRequestsFailsEveryRequest) {
    dovo::Log::Get().SetEcho(false);
    dovo::World world;
    const auto request = dovo::net::GetText(world, "https://127.0.0.1/x");
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->success());
}

}  // namespace
