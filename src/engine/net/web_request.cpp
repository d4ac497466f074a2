#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/graphics/image_decode.h"

namespace dovo::net {

// The multi handle and the transfers it runs. Shared with the requests (weakly), so a request
// that outlives its world, or a world that outlives its requests, cleans up either way.
struct TransferCore {
    CURLM* multi = nullptr;
    std::map<CURL*, WebRequest*> running;

    TransferCore() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }
    ~TransferCore() {
        // The world is going: whatever still runs ends failed.
        const auto left = running;
        for (auto& [easy, request] : left) Remove(*request, "the run ended");
        if (multi) curl_multi_cleanup(multi);
    }
    void Remove(WebRequest& request, const char* why) {
        auto* easy = static_cast<CURL*>(request.easy_);
        if (!easy) return;
        running.erase(easy);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        request.easy_ = nullptr;
        request.body_.clear();
        request.body_.shrink_to_fit();
        request.core_.reset();
        if (why) request.Fail(why);
    }
    // libcurl hands the body over in pieces; past the cap the transfer is aborted (returning
    // less than it was given makes libcurl stop with CURLE_WRITE_ERROR).
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const std::size_t n = size * count;
        if (request->body_.size() + n > request->cap_) return 0;
        request->body_.append(data, n);
        return n;
    }
    // Each header line, whole: only watched, to know whether a failure came while a response's
    // header was still arriving (a redirect's response comes before the last one).
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* request = static_cast<WebRequest*>(user);
        const std::string_view line(data, size * count);
        if (line.starts_with("HTTP/")) request->inHeaders_ = true;
        else if (line == "\r\n" || line == "\n") request->inHeaders_ = false;
        return size * count;
    }
};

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
    if (auto core = core_.lock()) core->Remove(*this, "released before it finished");
    text_.clear();
    text_.shrink_to_fit();
    texture_.reset();
    done_ = true;
}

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

WebRequests::WebRequests(NetSettings settings) : core_(std::make_shared<TransferCore>()) {
    SetSettings(std::move(settings));
}

WebRequests::~WebRequests() = default;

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

std::size_t WebRequests::inFlight() const { return core_->running.size(); }

std::int64_t WebRequests::decodedPixelsInUse() {
    std::erase_if(pictures_, [](const std::weak_ptr<const Texture>& picture) { return picture.expired(); });
    std::int64_t pixels = 0;
    for (const auto& picture : pictures_)
        if (const TextureRef held = picture.lock()) pixels += std::int64_t{held->width()} * held->height();
    return pixels;
}

WebRequestPtr WebRequests::Get(const std::string& url, WebRequestKind kind) {
    ++started_;
    if (history_.size() == kHistory) history_.erase(history_.begin());
    history_.push_back(url);
    const bool https = StartsWith(url, "https://");
    if (!IsWebAddress(url))
        return WebRequest::Refused(kind, url, "only http and https addresses are fetched");
    CURL* easy = core_->multi ? curl_easy_init() : nullptr;
    if (!easy) return WebRequest::Refused(kind, url, "cannot start a transfer");
    auto request = std::make_shared<WebRequest>(WebRequest::Private{}, kind, url);
    const NetSettings& s = settings_;
    request->cap_ = kind == WebRequestKind::Text ? s.maxTextBytes : s.maxImageBytes;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, s.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->cap_));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.extraCaFile.empty()) {
        // The extra authority in place of the system's bundle file, and the system's
        // authorities still through their directory, so it is trusted besides them. Files
        // (not an in-memory bundle) let libcurl keep the parsed store between connections.
        curl_easy_setopt(easy, CURLOPT_CAINFO, s.extraCaFile.c_str());
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        curl_easy_setopt(easy, CURLOPT_CAPATH,
                         info && info->capath ? info->capath : "/etc/ssl/certs");
    }
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "dovovozuzu/" DOVO_VERSION);
    request->curlError_.assign(CURL_ERROR_SIZE, '\0');
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_.data());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &TransferCore::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &TransferCore::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    if (curl_multi_add_handle(core_->multi, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->Fail("cannot start a transfer");
        return request;
    }
    request->easy_ = easy;
    request->core_ = core_;
    core_->running.emplace(easy, request.get());
    return request;
}

void WebRequests::Poll(World& world) {
    if (core_->running.empty()) return;
    if (settings_.paceWithVirtualClock) {
        // At most this frame's own real length, so the frame keeps its budget.
        const double frame = std::clamp(world.time().unscaledDeltaTime, 0.0, 0.1);
        curl_multi_poll(core_->multi, nullptr, 0, static_cast<int>(frame * 1000), nullptr);
    }
    int running = 0;
    curl_multi_perform(core_->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(core_->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = core_->running.find(message->easy_handle);
        if (it == core_->running.end()) continue;
        Finish(*it->second, static_cast<int>(message->data.result));
    }
}

void WebRequests::Finish(WebRequest& request, int curlCode) {
    auto* easy = static_cast<CURL*>(request.easy_);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    std::string body = std::move(request.body_);
    const std::size_t cap = request.cap_;
    core_->Remove(request, nullptr);  // the handle goes; the outcome is decided below
    std::string detail = request.curlError_.c_str();
    request.curlError_.clear();
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
    const auto code = static_cast<CURLcode>(curlCode);
    if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED) {
        request.Fail("body over the limit of " + std::to_string(cap) + " bytes");
    } else if (code == CURLE_PEER_FAILED_VERIFICATION && !detail.empty()) {
        // One code stands for an expired certificate, one made out to another name and one of
        // an unknown issuer alike; libcurl's own words tell them apart. Its words for other
        // failures carry timings ("after 3 ms"), which would make a scripted run's log differ
        // from run to run, so they keep the code's text.
        request.Fail(detail);
    } else if (code == CURLE_OUT_OF_MEMORY && request.inHeaders_) {
        // This libcurl says nothing but "Out of memory" of a header line over its limit.
        request.Fail("a header line over the limit of " + std::to_string(CURL_MAX_HTTP_HEADER) + " bytes");
    } else if (code != CURLE_OK) {
        request.Fail(curl_easy_strerror(code));
    } else if (status < 200 || status > 299) {
        request.Fail("HTTP status " + std::to_string(status));
    } else if (request.kind() == WebRequestKind::Text) {
        request.Succeed(std::move(body), nullptr);
    } else {
        std::string error;
        ImageLimits limits{Texture::kMaxSize, settings_.maxImagePixels};
        const std::int64_t inUse = decodedPixelsInUse();
        std::string budget;
        if (const std::int64_t left = std::max<std::int64_t>(0, settings_.maxDecodedPixels - inUse);
            left < limits.maxPixels) {
            budget = "what is left of the budget for downloaded pictures (" + std::to_string(inUse) + " of " +
                     std::to_string(settings_.maxDecodedPixels) + " pixels held)";
            limits.maxPixels = left;
            limits.limitName = budget;
        }
        TexturePixels pixels = DecodeImage(body, limits, error);
        TextureRef texture;
        if (!pixels.empty())
            texture = Texture::FromPixels(request.url(), pixels.width, pixels.height,
                                          std::move(pixels.rgba));
        if (texture) {
            pictures_.push_back(texture);
            request.Succeed({}, std::move(texture));
        } else {
            request.Fail(error.empty() ? "picture refused by the texture" : error);
        }
    }
}

WebRequestPtr WebRequest::Refused(WebRequestKind kind, std::string url, std::string why) {
    auto request = std::make_shared<WebRequest>(Private{}, kind, std::move(url));
    request->Fail(std::move(why));
    return request;
}

namespace {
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
