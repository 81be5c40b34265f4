// The desktop HTTP backend over libcurl's multi interface: every transfer advances inside pump(), which
// the engine calls once per frame, so no frame ever waits on the network longer than it asks to.
#include "engine/platform/http.hpp"

#include "engine/log.hpp"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// Runs libcurl's global setup once per process, however many backends are made. It has to finish
// before the first curl handle is created, and call_once makes a second caller wait for that.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One request on its way. libcurl holds raw pointers into it (the callbacks' user data, the error
// buffer, the header list), so it lives on the heap behind a unique_ptr and must not move or die
// before its easy handle is cleaned up.
struct Transfer {
    Http::RequestId id = 0;
    Http::Completion done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string statusLine;  // "HTTP/1.1 503 Service Unavailable" of the last answer (redirects replace it)
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Clock::time_point started;
};

// libcurl calls this for each piece of the body as it arrives. Returning anything but the number
// of bytes offered aborts the transfer, which is how an oversized answer is stopped. A body of
// exactly 16 MiB still passes; one byte more is refused.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > kHttpMaxBodyBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// Receives one header line at a time, not null-terminated, hence the explicit length. Lines that
// are skipped must still return their full length, or libcurl would abort the transfer.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        t->statusLine = line;
    }
    return n;
}

// "503 Service Unavailable" from "HTTP/1.1 503 Service Unavailable" (HTTP/2 sends no reason phrase).
std::string statusText(const Transfer& t, int status) {
    std::string text;
    // Everything after the first space is kept: "HTTP/1.1 404 Not Found" leaves "404 Not Found",
    // and the result is "HTTP 404 Not Found". With three characters or fewer there is no reason
    // phrase, so the text is rebuilt from the number and httpReason().
    if (auto sp = t.statusLine.find(' '); sp != std::string::npos) text = t.statusLine.substr(sp + 1);
    if (text.size() <= 3) {
        text = std::to_string(status);
        if (std::string reason = httpReason(status); !reason.empty()) text += " " + reason;
    }
    return "HTTP " + text;
}

class CurlHttp final : public Http {
public:
    CurlHttp() {
        initCurlOnce();
        multi_ = curl_multi_init();
        // Requests to one server share at most two connections (the others wait their turn): a server
        // that gives each open connection a thread of its own is never starved by our idle ones.
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 2L);
    }
    // Completions still pending are dropped without being run. Each easy handle leaves the multi
    // handle before it is cleaned up, and the multi handle goes last, as libcurl requires.
    ~CurlHttp() override {
        for (auto& [easy, t] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
            release(*t);
        }
        transfers_.clear();
        curl_multi_cleanup(multi_);
    }

    RequestId send(HttpRequest request, Completion done) override {
        auto t = std::make_unique<Transfer>();
        t->id = next_++;
        t->done = std::move(done);
        t->started = Clock::now();
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(kHttpTimeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kHttpConnectTimeoutSeconds * 1000));
        // Refuses an answer whose announced length is over the limit; onBody catches one that
        // announces no length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kHttpMaxBodyBytes));
        // The game's own server often runs on this machine; a proxy from the environment must not
        // swallow those requests.
        curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // The size is set before the copy is made: COPYPOSTFIELDS would otherwise measure the
            // body with strlen and cut it at the first zero byte. A copy is needed because
            // `request` is gone once send() returns.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            // Only GET follows redirects, so a POST answered with 302 ends as a failed response
            // carrying that status.
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        }
        // No "Expect: 100-continue" round trip before a body.
        t->headers = curl_slist_append(t->headers, "Expect:");
        for (const auto& [name, value] : request.headers)
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

        RequestId id = t->id;
        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            // Reported from the next pump like any other failure.
            failed_.push_back({id, std::move(t->done), "the request could not be started"});
            release(*t);
            return id;
        }
        transfers_[e] = std::move(t);
        return id;
    }

    void cancel(RequestId id) override {
        std::erase_if(failed_, [id](const Failed& f) { return f.id == id; });
        // transfers_ is keyed by easy handle, because that is what curl's messages name, so
        // finding an id takes a linear search.
        for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
            if (it->second->id != id) continue;
            curl_multi_remove_handle(multi_, it->first);
            release(*it->second);
            transfers_.erase(it);
            return;
        }
    }

    void pump(double maxWaitSeconds) override {
        std::vector<std::pair<Completion, HttpResponse>> finished;
        for (auto& f : failed_) {
            HttpResponse r;
            r.error = f.error;
            finished.emplace_back(std::move(f.done), std::move(r));
        }
        // Emptied before any completion runs, so a request that is refused inside a completion
        // waits for the next pump.
        failed_.clear();

        if (!transfers_.empty()) {
            int running = 0;
            curl_multi_perform(multi_, &running);
            if (running > 0 && maxWaitSeconds > 0) {
                // Returns early on network activity. The wait is cut to whole milliseconds: 0.0166
                // s gives 16, and anything under 0.001 s gives no wait.
                curl_multi_poll(multi_, nullptr, 0, static_cast<int>(maxWaitSeconds * 1000), nullptr);
                curl_multi_perform(multi_, &running);
            }
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                CURL* e = msg->easy_handle;
                auto it = transfers_.find(e);
                if (it == transfers_.end()) continue;
                Transfer& t = *it->second;
                HttpResponse r;
                r.seconds = std::chrono::duration<double>(Clock::now() - t.started).count();
                long status = 0;
                curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
                r.status = static_cast<int>(status);
                // A transfer cut short can still have a status, such as 200 from an answer that
                // timed out midway. ok stays false then and the partial body is left out, unlike
                // for a complete answer with an error status.
                if (msg->data.result != CURLE_OK) {
                    r.error = t.tooLarge         ? "the answer is too large"
                              : t.errorBuffer[0] ? std::string(t.errorBuffer)
                                                 : std::string(curl_easy_strerror(msg->data.result));
                } else if (status < 200 || status > 299) {
                    r.error = statusText(t, r.status);
                    r.body = std::move(t.body);
                } else {
                    r.ok = true;
                    r.body = std::move(t.body);
                }
                finished.emplace_back(std::move(t.done), std::move(r));
                // Removing the handle invalidates msg, so its result has to be read before this
                // point. The completion was moved out above, since the Transfer is destroyed
                // below.
                curl_multi_remove_handle(multi_, e);
                release(t);
                transfers_.erase(it);
            }
        }
        // Completions run last: they may start or cancel other requests.
        for (auto& [done, response] : finished)
            if (done) done(std::move(response));
    }

    std::size_t inFlight() const override { return transfers_.size() + failed_.size(); }

private:
    // Frees the easy handle before the header list it refers to. A handle that was added to multi_
    // must be removed from it first. The pointers are nulled, so a second call does nothing.
    static void release(Transfer& t) {
        if (t.easy) curl_easy_cleanup(t.easy);
        if (t.headers) curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
    struct Failed {
        RequestId id;
        Completion done;
        std::string error;
    };
    std::vector<Failed> failed_;
    RequestId next_ = 1;
};

}  // namespace

std::unique_ptr<Http> makeCurlHttp() { return std::make_unique<CurlHttp>(); }

}  // namespace velmora
