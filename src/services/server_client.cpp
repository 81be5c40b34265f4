/*
 * Keeps the server addresses and the secret in one shared state, and runs HTTP exchanges as
 * coroutines on the frame loop. The setters bring addresses into one form, from which url(), the
 * site address and the share base are derived. sendData() posts, waits frame by frame for the
 * answer, then passes it through deliver(), which logs the exchange before calling back. An
 * address that is not a web address takes a short offline path with the same kind of callback. The
 * API base should be set before addresses are built, since url() copies it.
 */
#include "services/server_client.hpp"

#include "data/tables/game_info.hpp"

#include "data/run_log.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "services/server_reply.hpp"

#include <cmath>
#include <memory>
#include <cctype>
#include <optional>

namespace velmora {
namespace {

// Each base is either empty or ends in "/". The setters keep this rule, and url(), endpointOf()
// and usesBuiltIn() rely on it.
struct ClientState {
    std::string apiBase;
    std::string builtInBase;
    std::string publicBase;  // "" = the API base
    std::string secret;
};

// "http://host:port/path" → "http://host:port" (the text up to the first "/" after "//").
std::string originOf(const std::string& base) {
    const auto scheme = base.find("://");
    if (scheme == std::string::npos) return {};
    const auto path = base.find('/', scheme + 3);
    return path == std::string::npos ? base : base.substr(0, path);
}

// Built on first use, so it is ready even when called during another file's static initialisation.
ClientState& state() {
    static ClientState s;
    return s;
}

// Cancels the request when the sequence that waits for it ends early (its owner closed).
class InFlight {
public:
    // Takes a request that has already been sent; the Http object must outlive this guard.
    InFlight(Http& http, Http::RequestId id) : http_(&http), id_(id) {}
    ~InFlight() {
        if (http_) http_->cancel(id_);
    }
    // A copy would cancel the same request a second time.
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
    // Clearing the pointer turns the destructor into a no-op; call it once the answer has arrived.
    void finished() { http_ = nullptr; }

private:
    Http* http_;
    Http::RequestId id_;
};

// rfind with position 0 matches only at the start of the text, so a scheme further inside the
// address does not count.
bool isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// Writes either a code or an error, not both. An empty code with an empty error means that the
// transfer worked but the body was no server reply. Times are rounded to whole milliseconds:
// 0.1234 s gives 123.
void report(const std::string& url, const HttpResponse& r, const std::string& code) {
    nlohmann::ordered_json line;
    line["endpoint"] = ServerClient::endpointOf(url);
    if (r.status) line["status"] = r.status;
    if (!code.empty())
        line["code"] = code;
    else
        line["error"] = r.error.empty() ? "the answer is not a server reply" : r.error;
    line["ms"] = std::lround(r.seconds * 1000.0);
    RunLog::write("net", line);
}

// Built outside the sequences: g++ 12 destroys the temporaries of a braced list twice inside a
// coroutine.
HttpRequest postRequest(std::string url, std::string json) {
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = std::move(url);
    r.body = std::move(json);
    r.headers.emplace_back("Content-Type", "application/json");
    // The secret is read when the request is built, so a change applies from the next post on.
    if (!state().secret.empty()) r.headers.emplace_back("Authorization", "Bearer " + state().secret);
    return r;
}

// Adds no Authorization header, so the secret does not go out with fetched pictures or files,
// whose address may be on another host.
HttpRequest getRequest(std::string url) {
    HttpRequest r;
    r.method = HttpRequest::Method::Get;
    r.url = std::move(url);
    return r;
}

// Reports the exchange and hands its outcome to the caller.
void deliver(const std::string& url, HttpResponse r, const ResponseCallback& callback) {
    // The body is parsed here only for the log. The callback gets "success" and the raw text even
    // when that text is no server reply, so the receiver has to run readReply() itself.
    if (r.ok) {
        ServerReply reply = readReply("success", r.body);
        report(url, r, reply.answered ? reply.code : std::string());
        if (reply.answered && !reply.msg.empty()) logDebug("{} : {}", ServerClient::endpointOf(url), reply.msg);
        if (callback) callback("success", r.body);
    } else {
        report(url, r, {});
        if (callback) callback("error", r.error);
    }
}

void deliverOffline(const std::string& url, const ResponseCallback& callback) {
    HttpResponse r;
    r.error = "offline";
    report(url, r, {});
    if (callback) callback("error", r.error);
}

}  // namespace

// The order counts: siteBase() reads the stored base, so GameInfo::siteUrl is refreshed last. It
// is a copy, and would go on naming the former server without this line.
void ServerClient::setApiBase(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    state().apiBase = std::move(base);
    state().publicBase.clear();  // another server names its own
    GameInfo::siteUrl = siteBase();
}
const std::string& ServerClient::apiBase() { return state().apiBase; }
void ServerClient::setBuiltInBase(std::string base) {
    if (!base.empty() && base.back() != '/') base += '/';
    state().builtInBase = std::move(base);
}
const std::string& ServerClient::builtInBase() { return state().builtInBase; }
// Both setters add the final "/", so plain text comparison is enough. The test for empty keeps two
// unset bases from counting as a match while offline.
bool ServerClient::usesBuiltIn() { return !state().apiBase.empty() && state().apiBase == state().builtInBase; }
std::string ServerClient::siteBase() {
    const std::string origin = originOf(state().apiBase);
    return origin.empty() ? origin : origin + "/";
}
std::string ServerClient::serverName() {
    const std::string origin = originOf(state().apiBase);
    const auto scheme = origin.find("://");
    return scheme == std::string::npos ? origin : origin.substr(scheme + 3);
}
// A refused address leaves the former public base in place. The scheme must be followed by at
// least one character other than "/", so an address without a host is refused.
void ServerClient::setPublicBase(const std::string& base) {
    const auto scheme = base.find("://");
    const bool web = (base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0) && base.size() > scheme + 3 &&
                     base[scheme + 3] != '/';
    // Blanks, quotes and angle brackets are refused because this text becomes the start of the
    // links players share.
    const bool plain = base.find_first_of(" \t\r\n\"'<>") == std::string::npos;
    if (!web || !plain || base.size() > 2048) return;
    state().publicBase = base.back() == '/' ? base : base + '/';
}
const std::string& ServerClient::publicBase() {
    return state().publicBase.empty() ? state().apiBase : state().publicBase;
}
std::string ServerClient::url(std::string_view path) { return state().apiBase + std::string(path); }
std::optional<std::string> apiBaseFromAddress(std::string typed) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    typed = typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
    // Eight characters are enough to hold the longer scheme. Only this copy is lowered; the typed
    // text keeps its case.
    std::string lower;
    for (char c : typed.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t hostStart = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (hostStart == 0 || typed.size() <= hostStart) return std::nullopt;
    for (unsigned char c : typed)
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\') return std::nullopt;
    const auto slash = typed.find('/', hostStart);
    if (slash == hostStart) return std::nullopt;  // no host
    if (typed.find_first_of("?#") != std::string::npos) return std::nullopt;
    // Covers both no path and a lone final "/". With no slash, substr(0, npos) keeps the whole
    // text; with a final one it is cut off, so "/api/" is never preceded by a second slash. A
    // typed path such as "/game" is kept and gets only its closing "/".
    if (slash == std::string::npos || slash == typed.size() - 1) return typed.substr(0, slash) + "/api/";
    if (typed.back() != '/') typed += '/';
    return typed;
}

void ServerClient::setSecret(std::string secret) { state().secret = std::move(secret); }
bool ServerClient::hasSecret() { return !state().secret.empty(); }
// GameInfo::siteUrl lies outside the state object and has to be cleared separately.
void ServerClient::reset() {
    state() = ClientState{};
    GameInfo::siteUrl.clear();
}

// The query is cut off first, so its values do not reach the log. An address outside the API base
// keeps its scheme and host.
std::string ServerClient::endpointOf(const std::string& url) {
    const std::string& base = state().apiBase;
    std::string path = url.substr(0, url.find('?'));
    if (!base.empty() && path.rfind(base, 0) == 0) return path.substr(base.size());
    return path;
}

// The parameters are taken by value because the coroutine is suspended while it waits, and
// references to the caller's texts could dangle by then.
Task sendData(std::string url, std::string json, ResponseCallback callback_response) {
    if (!isWebAddress(url)) {
        // Offline (no API base): the answer is a failure, on the next frame like any other.
        co_await nextFrame();
        deliverOffline(url, callback_response);
        co_return;
    }
    Http& http = Engine::current().http();
    HttpRequest request = postRequest(url, std::move(json));
    // Shared with the completion handler, so an answer that comes after this sequence has ended
    // still has somewhere valid to be written.
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    InFlight inFlight(http, http.send(std::move(request), [answer](HttpResponse r) { *answer = std::move(r); }));
    // The condition captures a plain pointer: g++ 12 destroys a non-trivial capture of an awaited
    // temporary twice. The answer itself lives in this frame's shared pointer.
    co_await until([got = answer.get()] { return got->has_value(); });
    // Must come before the callback: that may end this sequence, and the guard would then cancel a
    // request that is already complete.
    inFlight.finished();

    deliver(url, std::move(**answer), callback_response);
}

// Waits and cancels as sendData() does, but hands over the body without parsing it and writes no
// "net" line.
Task fetchBytes(std::string url, std::function<void(bool ok, const std::string& data)> done) {
    if (!isWebAddress(url)) {
        // Waiting a frame keeps done from running inside the call that starts the task.
        co_await nextFrame();
        if (done) done(false, "not a web address");
        co_return;
    }
    Http& http = Engine::current().http();
    auto answer = std::make_shared<std::optional<HttpResponse>>();
    InFlight inFlight(http, http.send(getRequest(url), [answer](HttpResponse r) { *answer = std::move(r); }));
    // The condition captures a plain pointer: g++ 12 destroys a non-trivial capture of an awaited
    // temporary twice. The answer itself lives in this frame's shared pointer.
    co_await until([got = answer.get()] { return got->has_value(); });
    inFlight.finished();
    const HttpResponse& r = **answer;
    if (done) done(r.ok, r.ok ? r.body : r.error);
}

}  // namespace velmora
