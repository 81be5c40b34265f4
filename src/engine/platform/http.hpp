#pragma once
// HTTP requests that never block a frame: send() starts a request and returns at once; the engine
// pumps the transfers once per frame and runs each request's completion from that pump, on the frame
// loop's thread, exactly once, unless the request was cancelled first (then never).
//
// CurlHttp is the desktop backend (libcurl's multi interface); FakeHttp answers from a script that a
// test sets and records every request. A browser backend implements the same four calls.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Post;
    std::string url;
    std::string body;                                          // sent exactly as given (POST)
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
};

struct HttpResponse {
    bool ok = false;     // the server answered with a success status (2xx)
    int status = 0;      // the HTTP status; 0 when no answer arrived
    std::string body;    // the answer's body (kept for an error status too, never parsed by callers)
    std::string error;   // when not ok: the transport's message ("Timeout was reached") or the status line
    double seconds = 0;  // wall time from send() to the end of the transfer
};

// Every request gives up after this long (connecting included); its completion then reports the
// time-out as its error. Chosen to match the 10 s the loading overlay waits for a reply.
inline constexpr double kHttpTimeoutSeconds = 10.0;
inline constexpr double kHttpConnectTimeoutSeconds = 5.0;
// A body larger than this is refused (a picture or a reply is far smaller).
inline constexpr std::size_t kHttpMaxBodyBytes = 16u << 20;

class Http {
public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(HttpResponse)>;

    virtual ~Http() = default;
    // Starts a request; `done` runs from a later pump(), never from inside send().
    virtual RequestId send(HttpRequest request, Completion done) = 0;
    // The request's completion will never run; its transfer is dropped. Unknown ids are ignored.
    virtual void cancel(RequestId id) = 0;
    // Moves the transfers on and runs the completions of those that ended. While requests are in flight
    // it may wait up to `maxWaitSeconds` for network activity (0: it never waits).
    virtual void pump(double maxWaitSeconds) = 0;
    // Requests started and neither completed nor cancelled.
    virtual std::size_t inFlight() const = 0;
};

// The desktop backend. Only http:// and https:// addresses are fetched; redirects are followed for GET.
std::unique_ptr<Http> makeCurlHttp();
// The browser build's backend (the browser's fetch; only http:// and https:// addresses).
std::unique_ptr<Http> makeBrowserHttp();

// Scripted answers for tests. Each request is answered on the next pump by the first rule whose
// suffix ends the request's address (query left out); a rule's replies are used in order and its last
// reply repeats. A request no rule matches fails as if the server could not be reached. With hold()
// on, answers wait until release().
class FakeHttp : public Http {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string error;  // not empty: the request fails without an answer (a time-out, no route)
    };
    static Reply json(std::string body) { return Reply{200, std::move(body), {}}; }
    static Reply status(int code, std::string body = {}) { return Reply{code, std::move(body), {}}; }
    static Reply failure(std::string error) { return Reply{0, {}, std::move(error)}; }

    void script(std::string urlSuffix, std::vector<Reply> replies);
    void script(std::string urlSuffix, Reply reply) {
        script(std::move(urlSuffix), std::vector<Reply>{std::move(reply)});
    }
    void clearScript() { rules_.clear(); }
    void hold(bool on) { hold_ = on; }
    void release() { hold_ = false; }

    RequestId send(HttpRequest request, Completion done) override;
    void cancel(RequestId id) override;
    void pump(double maxWaitSeconds) override;
    std::size_t inFlight() const override { return pending_.size(); }

    // Every request sent, in order (cancelled ones included).
    std::vector<HttpRequest> requests;
    int cancelled = 0;
    // The requests sent to addresses ending in `suffix`.
    std::vector<HttpRequest> sentTo(const std::string& suffix) const;

private:
    struct Rule {
        std::string suffix;
        std::vector<Reply> replies;
        std::size_t used = 0;
    };
    Reply answerFor(const std::string& url);

    std::vector<Rule> rules_;
    std::map<RequestId, std::pair<HttpRequest, Completion>> pending_;
    RequestId next_ = 1;
    bool hold_ = false;
};

// The reason phrase of a status ("Not Found"), or "" for one not known.
std::string httpReason(int status);

}  // namespace velmora
