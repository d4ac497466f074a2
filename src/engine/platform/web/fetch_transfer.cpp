// The browser's transport (net/transfer.h): the page's fetch. The same limits as libcurl's on
// the desktop, where a page can hold them: the body's cap (by its announced length, and while
// it arrives), the total time, the low speed; http and https only, and never from https down
// to http (an https page fetches https only: the browser would refuse the rest as mixed
// content, and saying so is clearer). What the page cannot see, it leaves to the browser: its
// certificates, its own cap on redirects, its connect time. A catalogue host must answer with
// CORS headers (Access-Control-Allow-Origin), or the browser keeps its answer from the page.
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "engine/net/transfer.h"
#include "engine/net/web_request.h"

namespace dovo::net {
namespace {

// Starts transfer `id`; its state waits in Module.dovoFetches[id] until dovo_fetch_forget.
// JavaScript, not C++: clang-format would break its operators and regular expressions.
// clang-format off
EM_JS(void, dovo_fetch_start, (int id, const char* url, double cap, double totalMs, double lowBytes,
                               double lowSeconds), {
    var address = UTF8ToString(url);
    var fetches = Module["dovoFetches"] || (Module["dovoFetches"] = {});
    var t = {done: false, status: 0, body: null, failure: "", overCap: false,
             controller: new AbortController(), timer: 0, slow: 0};
    fetches[id] = t;
    var end = function(failure) {
        if (t.done) return;
        t.done = true;
        t.failure = failure;
        clearTimeout(t.timer);
        clearInterval(t.slow);
    };
    var stop = function(failure) {
        end(failure);
        t.controller.abort();
    };
    if (location.protocol === "https:" && /^http:/i.test(address)) {
        end("an https page fetches only https addresses");
        return;
    }
    var https = /^https:/i.test(address);
    t.timer = setTimeout(function() { stop("Timeout was reached"); }, totalMs);
    fetch(address, {signal: t.controller.signal, credentials: "omit", redirect: "follow"})
        .then(function(response) {
            if (https && /^http:/i.test(response.url)) return stop("redirected from https to http");
            t.status = response.status;
            var length = Number(response.headers.get("Content-Length"));
            if (length > cap) {
                t.overCap = true;
                return stop("over the cap");
            }
            var reader = response.body.getReader();
            var chunks = [];
            var size = 0;
            var recent = 0;
            t.slow = setInterval(function() {
                if (recent < lowBytes * lowSeconds) stop("Timeout was reached");
                recent = 0;
            }, lowSeconds * 1000);
            var pump = function() {
                return reader.read().then(function(part) {
                    if (t.done) return reader.cancel();
                    if (part.done) {
                        var body = new Uint8Array(size);
                        var at = 0;
                        chunks.forEach(function(c) { body.set(c, at); at += c.length; });
                        t.body = body;
                        return end("");
                    }
                    size += part.value.length;
                    recent += part.value.length;
                    if (size > cap) {
                        t.overCap = true;
                        return stop("over the cap");
                    }
                    chunks.push(part.value);
                    return pump();
                });
            };
            return pump();
        })
        .catch(function() {
            // The browser says no more than this of a refused connection, a name that did not
            // resolve and an answer without CORS headers alike.
            end("no answer that the page may read (the server is down, or sends no CORS headers)");
        });
});
// clang-format on

// 0 while transfer `id` runs; else 1, with its status and whether its body went over the cap.
// clang-format off
EM_JS(int, dovo_fetch_state, (int id, int* status, int* overCap), {
    var t = Module["dovoFetches"][id];
    if (!t.done) return 0;
    HEAP32[status >> 2] = t.status;
    HEAP32[overCap >> 2] = t.overCap ? 1 : 0;
    return 1;
});
// clang-format on

// The failure's words, or the body, of an ended transfer, in memory from malloc (the caller
// frees it); the body's size in *size.
// clang-format off
EM_JS(char*, dovo_fetch_failure, (int id), {
    var text = Module["dovoFetches"][id].failure;
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});
EM_JS(unsigned char*, dovo_fetch_body, (int id, int* size), {
    var body = Module["dovoFetches"][id].body || new Uint8Array(0);
    var p = _malloc(Math.max(body.length, 1));
    HEAPU8.set(body, p);
    HEAP32[size >> 2] = body.length;
    return p;
});
// clang-format on

// Drops transfer `id`, stopping it if it still runs.
// clang-format off
EM_JS(void, dovo_fetch_forget, (int id), {
    var t = Module["dovoFetches"][id];
    if (!t) return;
    if (!t.done) {
        t.done = true;
        clearTimeout(t.timer);
        clearInterval(t.slow);
        t.controller.abort();
    }
    delete Module["dovoFetches"][id];
});
// clang-format on

struct Fetch {
    int id = 0;
    WebRequest* request = nullptr;
    std::size_t cap = 0;
};

struct Freed {
    void operator()(void* p) const { std::free(p); }
};

class FetchCore final : public TransferCore {
public:
    ~FetchCore() override {
        // The world is going: whatever still runs ends failed.
        while (!running_.empty()) {
            WebRequest& request = *running_.begin()->second->request;
            Stop(request);
            Fail(request, "the run ended");
        }
    }

    bool Start(WebRequest& request, const NetSettings& s, std::size_t cap) override {
        auto fetch = std::make_unique<Fetch>();
        fetch->id = nextId_++;
        fetch->request = &request;
        fetch->cap = cap;
        dovo_fetch_start(fetch->id, request.url().c_str(), static_cast<double>(cap),
                         static_cast<double>(s.totalTimeoutMs),
                         static_cast<double>(s.lowSpeedBytesPerSecond),
                         static_cast<double>(s.lowSpeedSeconds));
        Handle(request) = fetch.get();
        running_.emplace(fetch->id, std::move(fetch));
        return true;
    }

    void Stop(WebRequest& request) override { Take(request); }

    void Poll(double, const std::function<void(WebRequest&, TransferEnd)>& ended) override {
        // Ends are gathered first: reporting one may start or stop others.
        std::vector<std::pair<WebRequest*, TransferEnd>> done;
        for (auto& [id, fetch] : running_) {
            int status = 0, overCap = 0;
            if (!dovo_fetch_state(id, &status, &overCap)) continue;
            TransferEnd end;
            end.status = status;
            const std::unique_ptr<char, Freed> failure(dovo_fetch_failure(id));
            if (overCap) {
                end.failure = BodyOverCap(fetch->cap);
            } else if (*failure) {
                end.failure = failure.get();
            } else {
                int size = 0;
                const std::unique_ptr<unsigned char, Freed> body(dovo_fetch_body(id, &size));
                end.body.assign(reinterpret_cast<const char*>(body.get()),
                                static_cast<std::size_t>(size));
            }
            done.emplace_back(fetch->request, std::move(end));
        }
        for (auto& [request, end] : done) {
            Take(*request);
            ended(*request, std::move(end));
        }
    }

    std::size_t running() const override { return running_.size(); }

private:
    void Take(WebRequest& request) {
        auto* fetch = static_cast<Fetch*>(Handle(request));
        if (!fetch) return;
        Handle(request) = nullptr;
        dovo_fetch_forget(fetch->id);
        running_.erase(fetch->id);
    }

    int nextId_ = 1;
    std::map<int, std::unique_ptr<Fetch>> running_;
};

}  // namespace

std::shared_ptr<TransferCore> TransferCore::Create() { return std::make_shared<FetchCore>(); }

}  // namespace dovo::net
