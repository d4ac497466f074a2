// The desktop's transport (net/transfer.h): libcurl's multi interface, polled on the main thread.
#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/net/transfer.h"
#include "engine/net/web_request.h"

namespace dovo::net {
namespace {

// One running transfer: libcurl's handle and what it has brought so far.
struct CurlTransfer {
    CURL* easy = nullptr;
    WebRequest* request = nullptr;
    std::string body;
    std::size_t cap = 0;
    std::string error;      // libcurl's own words for a failure, which tell the cases apart
    bool inHeaders = true;  // between a response's status line and the blank line after it
};

// libcurl hands the body over in pieces; past the cap the transfer is aborted (returning less
// than it was given makes libcurl stop with CURLE_WRITE_ERROR).
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    const std::size_t n = size * count;
    if (transfer->body.size() + n > transfer->cap) return 0;
    transfer->body.append(data, n);
    return n;
}

// Each header line, whole: only watched, to know whether a failure came while a response's
// header was still arriving (a redirect's response comes before the last one).
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/"))
        transfer->inHeaders = true;
    else if (line == "\r\n" || line == "\n")
        transfer->inHeaders = false;
    return size * count;
}

bool StartsWithHttps(const std::string& url) {
    constexpr std::string_view https = "https://";
    if (url.size() < https.size()) return false;
    for (std::size_t i = 0; i < https.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != https[i]) return false;
    return true;
}

// What a finished transfer came to, in the words the log has always used.
TransferEnd Ended(CurlTransfer& transfer, CURLcode code) {
    TransferEnd end;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &end.status);
    std::string detail = transfer.error.c_str();
    while (!detail.empty() && (detail.back() == '\n' || detail.back() == ' ')) detail.pop_back();
    if (code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED) {
        end.failure = BodyOverCap(transfer.cap);
    } else if (code == CURLE_PEER_FAILED_VERIFICATION && !detail.empty()) {
        // One code stands for an expired certificate, one made out to another name and one of
        // an unknown issuer alike; libcurl's own words tell them apart. Its words for other
        // failures carry timings ("after 3 ms"), which would make a scripted run's log differ
        // from run to run, so they keep the code's text.
        end.failure = detail;
    } else if (code == CURLE_OUT_OF_MEMORY && transfer.inHeaders) {
        // This libcurl says nothing but "Out of memory" of a header line over its limit.
        end.failure =
            "a header line over the limit of " + std::to_string(CURL_MAX_HTTP_HEADER) + " bytes";
    } else if (code != CURLE_OK) {
        end.failure = curl_easy_strerror(code);
    } else {
        end.body = std::move(transfer.body);
    }
    return end;
}

class CurlCore final : public TransferCore {
public:
    CurlCore() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }
    ~CurlCore() override {
        // The world is going: whatever still runs ends failed.
        while (!running_.empty()) {
            WebRequest& request = *running_.begin()->second->request;
            Stop(request);
            Fail(request, "the run ended");
        }
        if (multi_) curl_multi_cleanup(multi_);
    }

    bool Start(WebRequest& request, const NetSettings& s, std::size_t cap) override {
        CURL* easy = multi_ ? curl_easy_init() : nullptr;
        if (!easy) return false;
        auto transfer = std::make_unique<CurlTransfer>();
        transfer->easy = easy;
        transfer->request = &request;
        transfer->cap = cap;
        const std::string& url = request.url();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                         StartsWithHttps(url) ? "https" : "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(s.maxRedirects));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedBytesPerSecond);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, s.lowSpeedSeconds);
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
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
        transfer->error.assign(CURL_ERROR_SIZE, '\0');
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error.data());
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            return false;
        }
        Handle(request) = transfer.get();
        running_.emplace(easy, std::move(transfer));
        return true;
    }

    void Stop(WebRequest& request) override { Take(request); }

    void Poll(double waitSeconds,
              const std::function<void(WebRequest&, TransferEnd)>& ended) override {
        if (running_.empty()) return;
        if (waitSeconds > 0)
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(waitSeconds * 1000), nullptr);
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto it = running_.find(message->easy_handle);
            if (it == running_.end()) continue;
            WebRequest& request = *it->second->request;
            TransferEnd end = Ended(*it->second, message->data.result);
            Take(request);  // the handle goes; the request hears the outcome
            ended(request, std::move(end));
        }
    }

    std::size_t running() const override { return running_.size(); }

private:
    // Lets go of the request's transfer; null when it has none.
    std::unique_ptr<CurlTransfer> Take(WebRequest& request) {
        auto* transfer = static_cast<CurlTransfer*>(Handle(request));
        if (!transfer) return nullptr;
        Handle(request) = nullptr;
        auto it = running_.find(transfer->easy);
        std::unique_ptr<CurlTransfer> owned = std::move(it->second);
        running_.erase(it);
        curl_multi_remove_handle(multi_, owned->easy);
        curl_easy_cleanup(owned->easy);
        return owned;
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<CurlTransfer>> running_;
};

}  // namespace

std::shared_ptr<TransferCore> TransferCore::Create() { return std::make_shared<CurlCore>(); }

}  // namespace dovo::net
