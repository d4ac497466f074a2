#pragma once
// Web requests: HTTP GET of a text document, or of an image decoded into a texture. A request
// is a Completion that a timed routine awaits; the transfers advance in frame step 2 (the
// WebRequests subsystem polls its transport on the main thread: libcurl's multi interface on
// the desktop, the page's fetch in the browser; net/transfer.h), so nothing here runs on
// another thread and a slow server never holds up a frame.
//
//   Routine Catalogue::Load() {
//       auto request = dovo::net::GetText(world(), url);
//       co_await dovo::WaitFor(request);
//       if (request->success()) Parse(request->text());
//   }   // the request goes with the routine: dropping the last handle releases it
//
// Every request runs under the limits of NetSettings (net_settings.h). A failure of any kind
// (refused connection, untrusted certificate, time-out, redirect to a refused protocol, body
// or picture over its cap, a status other than 2xx, a body that does not decode) ends the
// request done and not successful, with one log line "net: [address] reason".
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_settings.h"
#include "engine/net/transfer.h"

namespace dovo::net {

enum class WebRequestKind { Text, Texture };

/// Whether `url` is an address the requests fetch: http:// or https:// (in any case), then a
/// host.
bool IsWebAddress(const std::string& url);

class WebRequests;

class WebRequest final : public Completion {
    struct Private {
        explicit Private() = default;
    };

public:
    WebRequest(Private, WebRequestKind kind, std::string url);
    /// Releases the request (as Release does).
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    /// Finished: succeeded, failed or released.
    bool IsDone() const override { return done_; }
    /// Done with a 2xx answer within every limit (and, for an image, a decoded texture).
    bool success() const { return success_; }
    WebRequestKind kind() const { return kind_; }
    const std::string& url() const { return url_; }
    /// The body of a successful text request; empty otherwise.
    const std::string& text() const { return text_; }
    /// The decoded picture of a successful image request; null otherwise.
    const TextureRef& texture() const { return texture_; }
    /// Why it failed (empty while running and after success).
    const std::string& error() const { return error_; }

    /// Stops the transfer if it still runs and frees what it holds; the request then reads
    /// done and not successful (unless it had already succeeded, which it keeps, minus the
    /// body and the texture). Safe to call more than once.
    void Release();

    /// A request that failed before it started, with `why` logged.
    static std::shared_ptr<WebRequest> Refused(WebRequestKind kind, std::string url,
                                               std::string why);

private:
    friend class WebRequests;
    friend struct TransferCore;
    void Fail(std::string why);
    void Succeed(std::string body, TextureRef texture);

    WebRequestKind kind_;
    std::string url_;
    bool done_ = false;
    bool success_ = false;
    std::string text_;
    TextureRef texture_;
    std::string error_;
    // While the transfer runs: the transport's own record of it (net/transfer.h), and the
    // transport.
    void* transfer_ = nullptr;
    std::weak_ptr<TransferCore> core_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

/// The frame subsystem that runs every transfer of a world. One per world; Install adds it.
class WebRequests final : public Subsystem {
public:
    explicit WebRequests(NetSettings settings);
    ~WebRequests() override;

    /// Adds the subsystem to `world` (replacing the settings of one already there).
    static WebRequests& Install(World& world, NetSettings settings = {});

    /// Starts a GET of `url` as text (capped at maxTextBytes) or as an image (maxImageBytes,
    /// then decoded as PNG or JPEG under maxImagePixels). Never null; a request that cannot
    /// even start (an address that is not http or https, ...) is returned already failed.
    WebRequestPtr Get(const std::string& url, WebRequestKind kind);

    /// Frame step 2: advances every transfer without waiting (see paceWithVirtualClock) and
    /// completes the finished ones.
    void Poll(World& world) override;

    /// Transfers still running.
    std::size_t inFlight() const;
    /// Requests started since the subsystem was made, and the addresses of the latest
    /// kHistory of them, oldest first (diagnostics and tests).
    std::size_t started() const { return started_; }
    const std::vector<std::string>& history() const { return history_; }
    static constexpr std::size_t kHistory = 64;
    const NetSettings& settings() const { return settings_; }
    void SetSettings(NetSettings settings);
    /// Pixels of the downloaded pictures still held anywhere (counted against maxDecodedPixels).
    std::int64_t decodedPixelsInUse();

private:
    void Finish(WebRequest& request, TransferEnd end);

    NetSettings settings_;
    std::shared_ptr<TransferCore> core_;
    // Every picture decoded here, to count those still held; expired ones are dropped as it counts.
    std::vector<std::weak_ptr<const Texture>> pictures_;
    std::size_t started_ = 0;
    std::vector<std::string> history_;
};

/// A GET of `url` as text through the WebRequests of `world`; a failed request when the world
/// has none.
WebRequestPtr GetText(const World& world, const std::string& url);
/// A GET of `url` as an image decoded into a texture; as above.
WebRequestPtr GetTexture(const World& world, const std::string& url);

}  // namespace dovo::net
