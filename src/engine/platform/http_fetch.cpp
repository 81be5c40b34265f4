// The browser's HTTP backend over emscripten's fetch: the browser runs each transfer between frames;
// what arrived is handed to its completion inside pump(), on the frame loop, as on the desktop.
#ifdef __EMSCRIPTEN__
#include "engine/platform/http.hpp"

#include "engine/log.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <map>

namespace velmora {
namespace {

bool fetchableUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// transfers_ holds each request from send() until pump() or cancel() removes it. onDone only
// records the outcome in the Transfer and marks it finished; completions run from pump() alone, so
// the browser's callback never enters game code.
class FetchHttp final : public Http {
public:
    ~FetchHttp() override {
        for (auto& [id, t] : transfers_)
            if (t.fetch) emscripten_fetch_close(t.fetch);  // aborts it; no callback runs after this
    }

    RequestId send(HttpRequest request, Completion done) override {
        const RequestId id = next_++;
        // A map node keeps its address while others are inserted or erased, so pointers into this
        // Transfer, to its body and header strings, stay valid while the transfer runs.
        Transfer& t = transfers_[id];
        t.done = std::move(done);
        t.started = emscripten_get_now();
        if (!fetchableUrl(request.url)) {
            // No fetch is started, but the failure still goes out through pump(), so the
            // completion does not run inside send().
            t.finished = true;
            t.response.error = "unsupported address: " + request.url;
            return id;
        }
        t.body = std::move(request.body);
        for (auto& [name, value] : request.headers) {
            t.headerText.push_back(name);
            t.headerText.push_back(value);
        }
        // The pointers are taken only once headerText is full: a later push_back could move the
        // strings and leave them dangling.
        for (const auto& h : t.headerText) t.headerPtrs.push_back(h.c_str());
        t.headerPtrs.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, request.method == HttpRequest::Method::Post ? "POST" : "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(kHttpTimeoutSeconds * 1000);
        // The array alternates names and values and ends in a null, so two headers give five
        // entries. A size of 1 is the null alone: no headers.
        attr.requestHeaders = t.headerPtrs.size() > 1 ? t.headerPtrs.data() : nullptr;
        if (request.method == HttpRequest::Method::Post) {
            attr.requestData = t.body.data();
            attr.requestDataSize = t.body.size();
        }
        // The id travels instead of a pointer, so a callback for a request already erased finds
        // nothing in find().
        attr.userData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        attr.onsuccess = &FetchHttp::onDone;
        attr.onerror = &FetchHttp::onDone;  // a time-out arrives here too, with no status
        current_ = this;
        t.fetch = emscripten_fetch(&attr, request.url.c_str());
        if (!t.fetch) {
            t.finished = true;
            t.response.error = "the browser refused the request";
        }
        return id;
    }

    void cancel(RequestId id) override {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        if (it->second.fetch) emscripten_fetch_close(it->second.fetch);
        transfers_.erase(it);
    }

    // The map is ordered by id and ids grow with each send, so completions that are ready together
    // run in the order of sending, not of arrival. The wait is ignored, since the browser moves
    // transfers on between frames.
    void pump(double) override {
        // Completions may send or cancel requests: collect the finished ones first.
        std::vector<std::pair<Completion, HttpResponse>> ready;
        for (auto it = transfers_.begin(); it != transfers_.end();) {
            if (!it->second.finished) {
                ++it;
                continue;
            }
            ready.emplace_back(std::move(it->second.done), std::move(it->second.response));
            it = transfers_.erase(it);
        }
        for (auto& [done, response] : ready)
            if (done) done(std::move(response));
    }

    // Also counts finished requests whose completion has not run yet.
    std::size_t inFlight() const override { return transfers_.size(); }

private:
    struct Transfer {
        Completion done;
        emscripten_fetch_t* fetch = nullptr;
        std::string body;
        std::vector<std::string> headerText;
        std::vector<const char*> headerPtrs;
        HttpResponse response;
        double started = 0;
        bool finished = false;
    };

    static Transfer* find(emscripten_fetch_t* f) {
        if (!current_) return nullptr;
        auto it = current_->transfers_.find(static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(f->userData)));
        return it == current_->transfers_.end() ? nullptr : &it->second;
    }

    static void onDone(emscripten_fetch_t* f) {
        Transfer* t = find(f);
        if (t && t->fetch == f) {
            HttpResponse& r = t->response;
            // A failure without a status is a time-out or an unreachable server, and the elapsed
            // time tells them apart. The 50 ms of slack puts the line at 9950 ms: status 0 after
            // 9960 ms is a time-out, after 300 ms it is not.
            const bool timedOut = f->status == 0 &&
                                  emscripten_get_now() - t->started >= kHttpTimeoutSeconds * 1000 - 50;
            r.status = timedOut ? 0 : f->status;
            r.seconds = (emscripten_get_now() - t->started) / 1000.0;
            // The whole answer is already in memory here. Above 16777216 bytes it is not copied,
            // and ok stays false whatever the status.
            if (f->numBytes > kHttpMaxBodyBytes) {
                r.error = "the answer is larger than " + std::to_string(kHttpMaxBodyBytes) + " bytes";
            } else {
                if (f->data) r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
                r.ok = !timedOut && r.status >= 200 && r.status < 300;
                if (timedOut)
                    r.error = "Timeout was reached";
                else if (r.status == 0)
                    r.error = "the server could not be reached";
                else if (!r.ok) {
                    r.error = "HTTP " + std::to_string(r.status);
                    if (std::string reason = httpReason(r.status); !reason.empty()) r.error += " " + reason;
                }
            }
            // f is closed below, so the pointer is cleared to keep cancel() and the destructor
            // from closing it again.
            t->fetch = nullptr;
            t->finished = true;
        }
        emscripten_fetch_close(f);
    }

    static inline FetchHttp* current_ = nullptr;  // one engine, one backend, at a time
    std::map<RequestId, Transfer> transfers_;
    RequestId next_ = 1;
};

}  // namespace

std::unique_ptr<Http> makeBrowserHttp() { return std::make_unique<FetchHttp>(); }

}  // namespace velmora
#endif
