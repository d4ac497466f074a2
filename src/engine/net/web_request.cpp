/*
 * Turns an address into a finished text or texture while the frame goes on. Get hands an accepted
 * address to the transport and returns the request; Poll later passes each ended transfer to
 * Finish, which settles it with Succeed or Fail. The first of these two fixes the outcome, since
 * done_ bars a second. The subsystem keeps no handle to a request, so the caller's handles decide
 * how long it lives.
 */
#include "engine/net/web_request.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/graphics/image_decode.h"

namespace dovo::net {

// Friendship is not inherited, so the transports derived from TransferCore reach a request's
// private members through this function and the next. The reference lets them set and clear the
// link that Release tests.
void*& TransferCore::Handle(WebRequest& request) { return request.transfer_; }

void TransferCore::Fail(WebRequest& request, std::string why) { request.Fail(std::move(why)); }

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
    const std::size_t n = std::char_traits<char>::length(prefix);
    if (text.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool Readable(const std::string& path) { return static_cast<bool>(std::ifstream(path)); }

}  // namespace

bool IsWebAddress(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t n = std::char_traits<char>::length(scheme);
        if (StartsWith(url, scheme)) return url.size() > n && url[n] != '/';
    }
    return false;
}

// ----- the request -----------------------------------------------------------------------------

WebRequest::WebRequest(Private, WebRequestKind kind, std::string url)
    : kind_(kind), url_(std::move(url)) {}

WebRequest::~WebRequest() { Release(); }

void WebRequest::Release() {
    // core_ is empty before a start and after an end, so only a running transfer is stopped and
    // logged as failed; otherwise success_ and error_ stay as they were.
    if (auto core = core_.lock(); core && transfer_) {
        core->Stop(*this);
        core_.reset();
        Fail("released before it finished");
    }
    text_.clear();
    // clear alone would keep the body's capacity.
    text_.shrink_to_fit();
    texture_.reset();
    done_ = true;
}

// The guard keeps the first outcome and its single log line.
void WebRequest::Fail(std::string why) {
    if (done_) return;
    done_ = true;
    success_ = false;
    error_ = std::move(why);
    LogWarning("net: [" + LogValue(url_) + "] " + LogValue(error_));
}

void WebRequest::Succeed(std::string body, TextureRef texture) {
    if (done_) return;
    done_ = true;
    success_ = true;
    text_ = std::move(body);
    texture_ = std::move(texture);
}

// ----- the subsystem ---------------------------------------------------------------------------

WebRequests::WebRequests(NetSettings settings) : core_(TransferCore::Create()) {
    // Goes through SetSettings so that the first settings get the certificate file check too.
    SetSettings(std::move(settings));
}

WebRequests::~WebRequests() = default;

// An unreadable certificate file only logs a warning; the settings are taken regardless. The byte
// cap is fixed when Get starts a transfer, but Finish reads the pixel limits, so new ones also
// bind pictures still on their way.
void WebRequests::SetSettings(NetSettings settings) {
    settings_ = std::move(settings);
    if (!settings_.extraCaFile.empty() && !Readable(settings_.extraCaFile))
        LogWarning("net: [" + settings_.extraCaFile + "] cannot read the certificate authority");
}

WebRequests& WebRequests::Install(World& world, NetSettings settings) {
    if (auto* existing = world.GetSubsystem<WebRequests>()) {
        existing->SetSettings(std::move(settings));
        return *existing;
    }
    return world.AddSubsystem(std::make_shared<WebRequests>(std::move(settings)));
}

std::size_t WebRequests::inFlight() const { return core_->running(); }

// Counts each living texture once, however many handles hold it. The width is widened first so
// that the product is computed in 64 bits.
std::int64_t WebRequests::decodedPixelsInUse() {
    std::erase_if(pictures_,
                  [](const std::weak_ptr<const Texture>& picture) { return picture.expired(); });
    std::int64_t pixels = 0;
    for (const auto& picture : pictures_)
        if (const TextureRef held = picture.lock())
            pixels += std::int64_t{held->width()} * held->height();
    return pixels;
}

WebRequestPtr WebRequests::Get(const std::string& url, WebRequestKind kind) {
    // Refused addresses are counted and listed as well.
    ++started_;
    if (history_.size() == kHistory) history_.erase(history_.begin());
    history_.push_back(url);
    if (!IsWebAddress(url))
        return WebRequest::Refused(kind, url, "only http and https addresses are fetched");
    auto request = std::make_shared<WebRequest>(WebRequest::Private{}, kind, url);
    const std::size_t cap =
        kind == WebRequestKind::Text ? settings_.maxTextBytes : settings_.maxImageBytes;
    if (!core_->Start(*request, settings_, cap)) {
        request->Fail("cannot start a transfer");
        return request;
    }
    // Set only after a successful start, so that Release never stops a transfer that did not
    // begin. The link is weak: a request does not keep the transport alive.
    request->core_ = core_;
    return request;
}

void WebRequests::Poll(World& world) {
    if (core_->running() == 0) return;
    // A virtual clock waits for the network at most this frame's own real length, so the
    // frame keeps its budget.
    const double wait =
        settings_.paceWithVirtualClock ? std::clamp(world.time().unscaledDeltaTime, 0.0, 0.1) : 0.0;
    core_->Poll(wait, [this](WebRequest& request, TransferEnd end) {
        // The transfer is over, so a later Release must find nothing to stop.
        request.core_.reset();
        Finish(request, std::move(end));
    });
}

void WebRequests::Finish(WebRequest& request, TransferEnd end) {
    const long status = end.status;
    std::string body = std::move(end.body);
    // A transport failure is tested first because no answer came and the status may still be 0.
    if (!end.failure.empty()) {
        request.Fail(std::move(end.failure));
    } else if (status < 200 || status > 299) {
        request.Fail("HTTP status " + std::to_string(status));
    } else if (request.kind() == WebRequestKind::Text) {
        request.Succeed(std::move(body), nullptr);
    } else {
        std::string error;
        ImageLimits limits{Texture::kMaxSize, settings_.maxImagePixels};
        const std::int64_t inUse = decodedPixelsInUse();
        std::string budget;
        // With 100 pixels allowed in all and 70 held, 30 are left; a picture limit of 50 then
        // drops to 30 and takes the budget's name. The floor of 0 covers a budget lowered below
        // what is already held.
        if (const std::int64_t left = std::max<std::int64_t>(0, settings_.maxDecodedPixels - inUse);
            left < limits.maxPixels) {
            budget = "what is left of the budget for downloaded pictures (" +
                     std::to_string(inUse) + " of " + std::to_string(settings_.maxDecodedPixels) +
                     " pixels held)";
            limits.maxPixels = left;
            limits.limitName = budget;
        }
        TexturePixels pixels = DecodeImage(body, limits, error);
        TextureRef texture;
        if (!pixels.empty())
            texture = Texture::FromPixels(request.url(), pixels.width, pixels.height,
                                          std::move(pixels.rgba));
        if (texture) {
            // Listed before the move below empties `texture`; the list holds it weakly, so the
            // picture leaves the budget with its last handle.
            pictures_.push_back(texture);
            request.Succeed({}, std::move(texture));
        } else {
            request.Fail(error.empty() ? "picture refused by the texture" : error);
        }
    }
}

// The request has no transport link, is done on return and has logged its reason.
WebRequestPtr WebRequest::Refused(WebRequestKind kind, std::string url, std::string why) {
    auto request = std::make_shared<WebRequest>(Private{}, kind, std::move(url));
    request->Fail(std::move(why));
    return request;
}

namespace {
// Does not install the subsystem: without one the caller still gets a request, already failed,
// never null.
WebRequestPtr GetThrough(const World& world, const std::string& url, WebRequestKind kind) {
    if (auto* net = world.GetSubsystem<WebRequests>()) return net->Get(url, kind);
    return WebRequest::Refused(kind, url, "no web requests in this run");
}
}  // namespace

WebRequestPtr GetText(const World& world, const std::string& url) {
    return GetThrough(world, url, WebRequestKind::Text);
}

WebRequestPtr GetTexture(const World& world, const std::string& url) {
    return GetThrough(world, url, WebRequestKind::Texture);
}

}  // namespace dovo::net
