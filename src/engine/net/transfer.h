#pragma once
// The transport under the web requests (web_request.h): what moves a request's bytes. libcurl's
// multi interface on the desktop (net/curl_transfer.cpp), the page's fetch in the browser
// (platform/web/fetch_transfer.cpp); the build links exactly one. The requests keep everything
// that needs no network (which addresses are fetched, the history, the status, decoding and
// the picture budget) and leave to the transport the limits that only it can see: redirects
// and their protocols, the time-outs, the byte cap while the body arrives, certificates.
// Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/net_settings.h"

namespace dovo::net {

class WebRequest;

/// How one transfer ended: `failure` in the transport's words (empty when an answer came), or
/// the answer's status and a body within the cap.
struct TransferEnd {
    std::string failure;
    long status = 0;
    std::string body;
};

/// The failure of a body over its cap, in every transport's words alike.
inline std::string BodyOverCap(std::size_t cap) {
    return "body over the limit of " + std::to_string(cap) + " bytes";
}

struct TransferCore {
    /// The transport of this build.
    static std::shared_ptr<TransferCore> Create();
    /// Every transfer still running ends failed, "the run ended".
    virtual ~TransferCore() = default;

    /// Starts a GET of request.url() under `settings`, the body capped at `cap` bytes; false
    /// when it cannot start. The request is told nothing until Poll reports its end.
    virtual bool Start(WebRequest& request, const NetSettings& settings, std::size_t cap) = 0;
    /// Stops the request's transfer, if it runs; its end is never reported.
    virtual void Stop(WebRequest& request) = 0;
    /// Advances the transfers without waiting, or waiting at most `waitSeconds` for network
    /// activity while some run, and reports each one that ended, once, after letting it go.
    virtual void Poll(double waitSeconds,
                      const std::function<void(WebRequest&, TransferEnd)>& ended) = 0;
    /// Transfers still running.
    virtual std::size_t running() const = 0;

protected:
    // The request's link to its running transfer (null: none), for the transports.
    static void*& Handle(WebRequest& request);
    static void Fail(WebRequest& request, std::string why);
};

}  // namespace dovo::net
