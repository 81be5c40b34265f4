/*
 * Answers the game's HTTP requests: it connects the request front, which owns the sockets, to the
 * HTTP library's routing and to the game rules. The constructor loads the configuration, opens and
 * seeds the database, registers the routes and builds the front; bind() must come before run(). A
 * worker's request passes the pre-routing handler, one route and the post-routing handler on one
 * thread, sharing a thread-local state that ends up in the log and the metrics. An endpoint route
 * parses the body into a packet, hashes the bearer secret, asks the rules and wraps their reply in
 * the JSON envelope. Requests the front refuses never enter the library, so they are counted and
 * logged separately.
 */
#include "http_server.hpp"

#include <httplib.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "invite_page.hpp"
#include "request_front.hpp"
#include "sha256.hpp"
#include "site_pages.hpp"
#include "static_files.hpp"

namespace velmora::server {
namespace {

// The HTTP library reads and answers requests; the front owns the connections and hands it one
// complete request at a time.
class FrontedServer : public httplib::Server {
public:
    // The library stops writing a streamed answer (a file) once it has no listening socket of its
    // own: it is told the front's, which it never accepts from or closes.
    void listensOn(int fd) { svr_sock_ = fd; }
    // Runs the library's own parsing, routing and writing for one request on the calling thread.
    // `closed` is an output: the library reports through it whether the connection can serve
    // another request.
    bool answer(httplib::Stream& stream, bool closeAfter, bool& closed) {
        return process_request(stream, closeAfter, closed, nullptr);
    }
};

// What the access log and the metrics know of the request a worker is serving.
struct RequestState {
    // The default value, the clock's epoch, marks a request whose start was never recorded; the
    // post-routing handler tests for it.
    std::chrono::steady_clock::time_point started;
    std::string_view endpoint = "other";  // a name with static storage
};
// One per thread, so the handlers need no lock. This works because a request goes through all its
// handlers on the thread that called answer().
thread_local RequestState current;

// Control characters of outside text (a decoded path) would start a false line in the log.
std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Plain char may be signed: without the cast, the bytes of UTF-8 letters would be negative
        // and pass for control characters.
        auto u = static_cast<unsigned char>(c);
        // A line feed becomes "%0A" and DEL becomes "%7F". Bytes from 0x80 up pass unchanged, so
        // UTF-8 text stays readable.
        if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// The dump stays on one line (indent -1) and keeps UTF-8 as it is. Invalid UTF-8, which a client
// can send in a path, becomes a replacement character; the default error handler would throw in
// the middle of logging.
std::string jsonLine(const nlohmann::ordered_json& j) {
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The clock given to the rules when the options bring none: whole seconds since the epoch,
// fractions dropped.
std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Formats the current time as UTC, such as 2024-05-01T09:03:07.045Z. The milliseconds are the
// remainder of the epoch count by 1000, taken from the same reading as the seconds, so the two
// parts belong together.
std::string utcStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// The secret of "Authorization: Bearer SECRET", hashed at once; empty when none was sent.
std::string secretHashOf(const httplib::Request& req) {
    if (!req.has_header("Authorization")) return {};
    std::string value = req.get_header_value("Authorization");
    // "Bearer " is 7 characters, so anything shorter cannot hold the scheme. The upper bound of
    // 1024 covers the whole header value; a longer one counts as no secret at all.
    if (value.size() < 7 || value.size() > 1024) return {};
    std::string scheme = value.substr(0, 7);
    // The scheme is compared without regard to case, so "BEARER x" and "bearer x" give the same
    // secret "x".
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "bearer ") return {};
    std::string token = value.substr(7);
    while (!token.empty() && token.front() == ' ') token.erase(token.begin());
    while (!token.empty() && token.back() == ' ') token.pop_back();
    // A scheme followed by nothing but spaces gives the empty result, not the hash of an empty
    // string, so the rules can tell a missing secret from a sent one.
    if (token.empty()) return {};
    return sha256Hex(token);
}

// "http://host:port" as the client named it, for addresses inside replies.
std::string originRoot(const httplib::Request& req, int port) {
    std::string host = req.get_header_value("Host");
    // The Host header is the client's text and ends up inside reply addresses, so only the
    // characters of names, IPv4 and bracketed IPv6 addresses and ports are accepted.
    bool ok = !host.empty() && host.size() <= 255;
    for (char c : host) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
              c == ']')) {
            ok = false;
        }
    }
    if (!ok) host = "127.0.0.1:" + std::to_string(port);
    // A proxy that ends TLS names the outer scheme in this header. Only the exact value "https"
    // changes the result; anything else gives http.
    std::string scheme = req.get_header_value("X-Forwarded-Proto") == "https" ? "https" : "http";
    return scheme + "://" + host;
}

void sendEnvelope(httplib::Response& res, const Reply& reply) {
    res.status = reply.httpStatus;
    res.set_content(reply.body(), "application/json");
}

// Builds a reply that did not come from the rules. The result code is the HTTP status as text, so
// 404 gives "404", and the data stays null.
Reply errorReply(int status, const std::string& msg) {
    Reply r;
    r.httpStatus = status;
    r.code = std::to_string(status);
    r.msg = msg;
    return r;
}

}  // namespace

// The comparison is exact, so "JSON" is refused. The exception's text is meant for the operator:
// main prints it and exits with status 2.
LogFormat logFormatNamed(const std::string& name) {
    if (name == "text") return LogFormat::Text;
    if (name == "json") return LogFormat::Json;
    throw std::runtime_error("the log format is text or json, not " + name);
}

std::string normalBasePath(const std::string& basePath) {
    std::string p = basePath;
    // Adds the missing slashes: "api" becomes "/api/", and an empty path becomes "/" here, which
    // the next test then leaves alone.
    if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
    if (p.back() != '/') p += '/';
    for (char c : p) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '/')) {
            throw std::runtime_error("the base path may hold only letters, digits, '-', '_', '.' and '/': " + basePath);
        }
    }
    // The closing slash added above lets this search also find a ".." at the end: "/api/.." has
    // become "/api/../" by now.
    if (p.find("//") != std::string::npos || p.find("/../") != std::string::npos) {
        throw std::runtime_error("the base path is not a plain path: " + basePath);
    }
    return p;
}

// The order of the steps matters: the rules need the open storage and the configuration, the
// routes call both, and the front must find the server complete. A failure in any step leaves as
// an exception before a socket is bound.
HttpServer::HttpServer(ServerOptions options) : options_(std::move(options)) {
    options_.basePath = normalBasePath(options_.basePath);
    if (!options_.clock) options_.clock = systemNow;
    // A configuration passed in the options wins over a file, and the built-in one serves when
    // neither is given.
    ServerConfig config = options_.config               ? *options_.config
                          : options_.configPath.empty() ? ServerConfig::builtIn()
                                                        : ServerConfig::fromFile(options_.configPath);
    // Must be read before the configuration is moved into the rules below.
    picturesDir_ = config.pictures_dir.empty() ? defaultPicturesDir() : config.pictures_dir;
    if (!options_.staticDir.empty() && !std::filesystem::is_directory(options_.staticDir)) {
        throw std::runtime_error("the static folder does not exist: " + options_.staticDir);
    }
    // Storage gets the same number as the front's workers. Values below 1 are raised to 1 in both
    // places.
    storage_ = openStorage(options_.db, std::max(1, options_.threads));
    if (auto up = storage_->schemaUpgrade()) {
        logEvent("schema", "database schema brought forward from version " + std::to_string(up->from) + " to " +
                               std::to_string(up->to));
    }
    rules_ = std::make_unique<GameRules>(*storage_, std::move(config), options_.clock);
    rules_->seedComputerPlayers();
    http_ = std::make_unique<FrontedServer>();
    routes();

    FrontOptions front;
    front.workers = std::max(1, options_.threads);
    front.idleSeconds = std::max(1, options_.idleSeconds);
    front.requestSeconds = std::max(1, options_.ioSeconds);
    front.writeSeconds = std::max(1, options_.ioSeconds);
    front.maxBodyBytes = MAX_BODY_BYTES;
    RequestFront::Events events;
    // The two connection events hold their own share of the metrics object, so it lives as long as
    // the callbacks do.
    std::shared_ptr<Metrics> metrics = metrics_;
    events.connectionOpened = [metrics] { metrics->connectionOpened(); };
    events.connectionClosed = [metrics] { metrics->connectionClosed(); };
    events.refused = [this](const std::string& peer, int status, const std::string& why) {
        // The post-routing handler does not run for these requests, so they are counted here, with
        // no measured time and the endpoint "other".
        metrics_->countRequest("other", status, std::to_string(status), 0.0);
        if (options_.logFormat == LogFormat::Json) {
            nlohmann::ordered_json j;
            j["time"] = utcStamp();
            j["remote"] = peer;
            j["endpoint"] = "other";
            j["status"] = status;
            j["refused"] = why;
            logLine(jsonLine(j));
        } else {
            // The two dashes stand where an ordinary line has the method and the path, which the
            // front does not pass on.
            logLine(utcStamp() + " " + peer + " - - " + std::to_string(status) + " refused: " + why);
        }
    };
    // The cast holds because the object was created as a FrontedServer above. The raw pointer
    // stays valid for the front: front_ is declared after http_, so it is destroyed first.
    auto* fronted = static_cast<FrontedServer*>(http_.get());
    front_ = std::make_unique<RequestFront>(
        front,
        [fronted](httplib::Stream& stream, bool closeAfter, bool& closed) {
            return fronted->answer(stream, closeAfter, closed);
        },
        std::move(events));
}

HttpServer::~HttpServer() { stop(); }

void HttpServer::logLine(const std::string& line) const {
    if (options_.log) {
        // A supplied sink is called without the lock below. Workers log at the same time, so the
        // sink must cope with concurrent calls itself.
        options_.log(line);
        return;
    }
    // Shared by every HttpServer in the process, so lines written to standard error do not mix.
    static std::mutex m;
    std::lock_guard lock(m);
    std::cerr << line << '\n';
}

void HttpServer::logEvent(const std::string& event, const std::string& message) const {
    if (options_.logFormat == LogFormat::Json) {
        nlohmann::ordered_json j;
        j["time"] = utcStamp();
        j["event"] = event;
        j["message"] = message;
        logLine(jsonLine(j));
    } else {
        logLine(utcStamp() + " " + message);
    }
}

void HttpServer::routes() {
    httplib::Server& s = *http_;
    s.set_payload_max_length(MAX_BODY_BYTES);  // the front refuses larger bodies before this

    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Starts the timing and resets the endpoint name; the matching route sets its own name
        // later. "Unhandled" tells the library to go on with the routing.
        current.started = std::chrono::steady_clock::now();
        current.endpoint = "other";
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Counted and logged once the reply is ready, just before it is written (every reply passes here,
    // errors included), so a client that has its answer finds it in the log and the metrics.
    s.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // A request refused before routing (an unreadable request line) has no start time.
        double seconds =
            current.started == std::chrono::steady_clock::time_point{}
                ? 0.0
                : std::chrono::duration<double>(std::chrono::steady_clock::now() - current.started).count();
        // Set by the POST endpoint routes only. For pages, files and error replies it is empty,
        // and the log line then leaves the code out.
        std::string code = res.get_header_value("X-Result-Code");
        metrics_->countRequest(current.endpoint, res.status, code, seconds);
        // Path only: no query, no headers, so no secret can reach the log.
        if (options_.logFormat == LogFormat::Json) {
            nlohmann::ordered_json j;
            j["time"] = utcStamp();
            j["remote"] = req.remote_addr;
            j["method"] = req.method;
            j["path"] = req.path;
            j["endpoint"] = current.endpoint;
            j["status"] = res.status;
            if (!code.empty()) j["code"] = code;
            // Milliseconds with two decimals: 0.0012345 s times 1e5 is 123.45, rounded to 123,
            // divided by 100 gives 1.23.
            j["ms"] = std::round(seconds * 1e5) / 100;
            j["bytes"] = res.body.size();
            logLine(jsonLine(j));
        } else {
            char timing[32];
            std::snprintf(timing, sizeof timing, "%.2fms", seconds * 1000);
            logLine(utcStamp() + " " + req.remote_addr + " " + printable(req.method) + " " + printable(req.path) + " " +
                    std::to_string(res.status) + (code.empty() ? "" : " code=" + code) + " " + timing + " " +
                    std::to_string(res.body.size()) + "B");
        }
        // The thread goes on to serve other requests. Without the reset, one refused before
        // routing would be logged with this one's start time and endpoint.
        current = RequestState{};
    });
    s.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            // Rethrowing is the way to read the message from an exception_ptr. The text goes to
            // the log only; the client gets the fixed sentence below.
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        logEvent("error", "error in " + printable(req.path) + ": " + what);
        sendEnvelope(res, errorReply(500, "the server failed to answer; nothing was changed"));
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library calls this for every status from 400 up. A body that is already there, such
        // as an endpoint's envelope or the plain text of /readyz, must stay as it is.
        if (!res.body.empty()) return;
        std::string msg = res.status == 413   ? "the body is larger than 64 KiB"
                          : res.status == 404 ? "no such address"
                          : res.status == 405 ? "use POST with a JSON body"
                                              : "the request was refused";
        sendEnvelope(res, errorReply(res.status, msg));
    });

    const std::string base = options_.basePath;
    for (const EndpointInfo& info : endpoints()) {
        // The lambdas keep copies of these values. The name is stored as a view in the thread's
        // state, so its text must have static storage.
        Endpoint endpoint = info.endpoint;
        std::string_view name = info.name;
        s.Post(base + std::string(info.path),
               [this, endpoint, name](const httplib::Request& req, httplib::Response& res) {
                   current.endpoint = name;
                   // A body that does not parse is answered with 400 and the parser's message; the
                   // rules are not called and the secret is not hashed.
                   ParseResult parsed = parsePacket(endpoint, req.body);
                   Reply reply = parsed.packet ? rules_->handle(endpoint, *parsed.packet, secretHashOf(req),
                                                                Origin{originRoot(req, port_), options_.basePath})
                                               : errorReply(400, parsed.error);
                   // Passes the result code to the post-routing handler; the client receives the
                   // header too.
                   res.set_header("X-Result-Code", reply.code);
                   sendEnvelope(res, reply);
               });
        // Without this route a GET would end as "no such address" or fall through to the static
        // folder. The body stays empty so that the error handler adds the envelope and its 405
        // message.
        s.Get(base + std::string(info.path), [name](const httplib::Request&, httplib::Response& res) {
            current.endpoint = name;
            res.status = 405;
            res.set_header("Allow", "POST");
        });
    }

    // The promotion pictures the default configuration names.
    std::string pictures = picturesDir_;
    s.Get(base + "pictures/(.+)", [pictures](const httplib::Request& req, httplib::Response& res) {
        current.endpoint = "pictures";
        serveFile(pictures, req.matches[1].str(), req, res);
    });

    // The page an invitation link opens; the game itself never asks for it.
    s.Get(base + "recommend.php", [](const httplib::Request& req, httplib::Response& res) {
        current.endpoint = "invite";
        res.set_header("Cache-Control", "no-cache");
        res.set_content(invitationPage(req.get_param_value("id")), "text/html; charset=utf-8");
    });

    // For operators and load balancers: plain text, no envelope, outside the API.
    s.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
        current.endpoint = "healthz";
        res.set_content("ok\n", "text/plain; charset=utf-8");
    });
    s.Get("/readyz", [this](const httplib::Request&, httplib::Response& res) {
        current.endpoint = "readyz";
        // Asks the database each time, unlike /healthz, so a load balancer can leave out a process
        // whose database is gone while the process itself still runs.
        if (storage_->ping()) {
            res.set_content("ready\n", "text/plain; charset=utf-8");
        } else {
            res.status = 503;
            res.set_content("the database does not answer\n", "text/plain; charset=utf-8");
        }
    });
    s.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
        current.endpoint = "metrics";
        MetricGauges g;
        g.databaseErrors = storage_->databaseErrors();
        g.databaseConnections = storage_->databaseConnections();
        // The count needs a working database. When the query fails, the page is still served with
        // rankedPlayersKnown not set, since the other figures matter most during an outage.
        try {
            g.rankedPlayers = storage_->rankedCount();
            g.rankedPlayersKnown = true;
        } catch (const std::exception&) {
            // Read again, so that an error counted during the failed query already shows in this
            // answer.
            g.databaseErrors = storage_->databaseErrors();
        }
        res.set_content(metrics_->render(g), "text/plain; version=0.0.4; charset=utf-8");
    });

    addSitePages(s);

    // Registered last because the library takes the first route that matches, and this pattern
    // matches every path. For "/" itself the captured part is empty.
    if (!options_.staticDir.empty()) {
        std::string root = options_.staticDir;
        s.Get("/(.*)", [root](const httplib::Request& req, httplib::Response& res) {
            current.endpoint = "static";
            serveFile(root, req.matches[1].str(), req, res);
        });
    }
}

int HttpServer::bind(const std::string& host, int port) {
    // Keeps the port the front reports rather than the one asked for: with port 0 they differ, and
    // both the log and the fallback address need the real one.
    port_ = front_->bind(host, port);
    // Must follow the front's bind, as there is no listening socket before it.
    static_cast<FrontedServer&>(*http_).listensOn(front_->listeningSocket());
    return port_;
}

void HttpServer::run() {
    // Names the port that bind() stored, so bind() has to come first.
    logEvent("listening", "listening on port " + std::to_string(port_) + ", API under " + options_.basePath);
    front_->run();
}

// A stop before run() is kept: run() then returns at once.
void HttpServer::stop() {
    if (front_) front_->stop();
}

// Tries the places in a fixed order: the environment variable, the folders of an installed
// package, the source tree above the program, and last a path fixed at build time or the relative
// "pictures". The last step is not checked for existence.
std::string defaultPicturesDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A variable that is set but empty counts as not set. A value is taken as it is, without a
    // look at the disk.
    if (const char* env = std::getenv("VELMORA_SERVER_PICTURES"); env && *env) return env;
    // Next to the program in the build tree (build/<preset>/server/), or installed beside it.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed (or unpacked) from a package: the server's own pictures, or the game's copy for
        // the server inside the game.
        for (const char* installed : {"../share/velmora-server/pictures", "../share/velmora/promotion"}) {
            // For a program in /usr/bin the first candidate becomes
            // /usr/share/velmora-server/pictures; normalizing removes the "bin/.." part.
            fs::path candidate = (exe.parent_path() / installed).lexically_normal();
            if (fs::is_directory(candidate, ec)) return candidate.string();
        }
        // Climbs from the program's folder and stops before the root. From
        // /src/build/release/server it tries that folder, then each parent, until /src gives
        // /src/server/promotion.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            fs::path candidate = dir / "server" / "promotion";
            if (fs::is_directory(candidate, ec)) return candidate.string();
        }
    }
#ifdef VELMORA_SERVER_BUILD_PICTURES
    return VELMORA_SERVER_BUILD_PICTURES;
#else
    return "pictures";
#endif
}

}  // namespace velmora::server
