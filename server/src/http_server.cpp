/*
 * Puts GameRules behind an HTTP listener. The constructor loads the settings, opens the storage,
 * seeds the ranking and registers the routes; bind() then takes the port, run() blocks while
 * serving, and stop() ends it from another thread. A POST passes through parsePacket() and
 * GameRules::handle(), and its reply leaves as JSON through sendEnvelope(). Worker threads share
 * the rules, the storage and the log sink.
 */
#include "http_server.hpp"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include "sha256.hpp"
#include "static_files.hpp"

namespace velmora::server {
namespace {

// The HTTP library listens with a backlog of 5 connections: a burst of clients (or a load balancer)
// would see connections dropped. Listening again on the bound socket widens the queue.
class WideListener : public httplib::Server {
public:
    // The socket is a protected member of the library's class, hence the subclass. Before bind()
    // there is no socket and the call does nothing.
    void widenBacklog(int backlog) {
        socket_t sock = svr_sock_;
        if (sock != INVALID_SOCKET) ::listen(sock, backlog);
    }
};

std::int64_t systemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string utcStamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // gmtime_r() fills a local struct; gmtime() would share one buffer among the worker threads
    // that log at the same time.
    gmtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

// The secret of "Authorization: Bearer SECRET", hashed at once; empty when none was sent.
std::string secretHashOf(const httplib::Request& req) {
    if (!req.has_header("Authorization")) return {};
    std::string value = req.get_header_value("Authorization");
    // Seven is the length of "bearer ", so shorter values cannot hold the scheme. Values above
    // 1024 bytes count as no secret and are not hashed.
    if (value.size() < 7 || value.size() > 1024) return {};
    std::string scheme = value.substr(0, 7);
    // Scheme names ignore case, so "BEARER x" works too. The cast matters because tolower() is
    // undefined for negative char values.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "bearer ") return {};
    std::string token = value.substr(7);
    while (!token.empty() && token.front() == ' ') token.erase(token.begin());
    while (!token.empty() && token.back() == ' ') token.pop_back();
    // Hashing an empty token would give a normal-looking hash shared by everyone who sends none;
    // an empty result lets GameRules::member() refuse instead.
    if (token.empty()) return {};
    return sha256Hex(token);
}

// "http://host:port" as the client named it, for addresses inside replies.
std::string originRoot(const httplib::Request& req, int port) {
    std::string host = req.get_header_value("Host");
    bool ok = !host.empty() && host.size() <= 255;
    for (char c : host) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' ||
              c == ']')) {
            ok = false;
        }
    }
    if (!ok) host = "127.0.0.1:" + std::to_string(port);
    // A proxy that ends TLS reports the client's scheme in this header; any value other than
    // exactly "https" gives "http".
    std::string scheme = req.get_header_value("X-Forwarded-Proto") == "https" ? "https" : "http";
    return scheme + "://" + host;
}

void sendEnvelope(httplib::Response& res, const Reply& reply) {
    res.status = reply.httpStatus;
    res.set_content(reply.body(), "application/json");
}

// The result code repeats the HTTP status as text, unlike most replies of GameRules, which keep
// status 200.
Reply errorReply(int status, const std::string& msg) {
    Reply r;
    r.httpStatus = status;
    r.code = std::to_string(status);
    r.msg = msg;
    return r;
}

}  // namespace

// Gives the path a slash at both ends, since route names are appended to it directly: "api"
// becomes "/api/" and an empty text becomes "/". It is also used inside route patterns, which is
// one more reason for the narrow character set.
std::string normalBasePath(const std::string& basePath) {
    std::string p = basePath;
    if (p.empty() || p.front() != '/') p.insert(p.begin(), '/');
    if (p.back() != '/') p += '/';
    for (char c : p) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '/')) {
            throw std::runtime_error("the base path may hold only letters, digits, '-', '_', '.' and '/': " +
                                     basePath);
        }
    }
    // Runs after the closing slash was added, so "/a/.." has become "/a/../" and is caught as
    // well.
    if (p.find("//") != std::string::npos || p.find("/../") != std::string::npos) {
        throw std::runtime_error("the base path is not a plain path: " + basePath);
    }
    return p;
}

HttpServer::HttpServer(ServerOptions options) : options_(std::move(options)) {
    options_.basePath = normalBasePath(options_.basePath);
    if (!options_.clock) options_.clock = systemNow;
    // A configuration object in the options wins over a file path, and the built-in values serve
    // when neither is given. A broken file throws here, before the database is opened.
    ServerConfig config = options_.config            ? *options_.config
                          : options_.configPath.empty() ? ServerConfig::builtIn()
                                                        : ServerConfig::fromFile(options_.configPath);
    // Has to be read before config is moved into the rules below.
    picturesDir_ = config.pictures_dir.empty() ? defaultPicturesDir() : config.pictures_dir;
    if (!options_.staticDir.empty() && !std::filesystem::is_directory(options_.staticDir)) {
        throw std::runtime_error("the static folder does not exist: " + options_.staticDir);
    }
    storage_ = openStorage(options_.db, std::max(1, options_.threads));
    rules_ = std::make_unique<GameRules>(*storage_, std::move(config), options_.clock);
    // Seeding ends before bind() can be called, so no request sees the ranking without it.
    rules_->seedComputerPlayers();
    http_ = std::make_unique<WideListener>();
    routes();
}

HttpServer::~HttpServer() { stop(); }

// A sink from the options is called without the lock, possibly by several workers at once, so it
// has to cope with that itself. The mutex only keeps lines on standard error from mixing.
void HttpServer::logLine(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
        return;
    }
    static std::mutex m;
    std::lock_guard lock(m);
    std::cerr << line << '\n';
}

void HttpServer::routes() {
    httplib::Server& s = *http_;
    int threads = std::max(1, options_.threads);
    // The library takes ownership of the returned queue and deletes it.
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.set_payload_max_length(MAX_BODY_BYTES);
    s.set_tcp_nodelay(true);  // headers and body go out in two writes: no waiting for the delayed ACK
    s.set_keep_alive_max_count(1000);
    s.set_keep_alive_timeout(std::max(1, options_.idleSeconds));
    s.set_read_timeout(std::max(1, options_.ioSeconds));
    s.set_write_timeout(std::max(1, options_.ioSeconds));

    // Request start times for the access log, per worker thread.
    static thread_local std::chrono::steady_clock::time_point started;
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        started = std::chrono::steady_clock::now();
        // Unhandled lets routing go on; Handled would end the request here.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        // The POST routes leave the result code in this header because the logger sees the
        // response but not the Reply. Replies without it, such as files, are logged without a
        // code.
        std::string code = res.get_header_value("X-Result-Code");
        char timing[32];
        std::snprintf(timing, sizeof timing, "%.2fms", ms);
        // Path only: no query, no headers, so no secret can reach the log.
        logLine(utcStamp() + " " + req.remote_addr + " " + req.method + " " + req.path + " " +
                std::to_string(res.status) + (code.empty() ? "" : " code=" + code) + " " + timing + " " +
                std::to_string(res.body.size()) + "B");
    });
    s.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            // An exception_ptr can only be examined by throwing it again. The text goes to the
            // log, while the client gets a fixed message; anything not derived from std::exception
            // stays "unknown error".
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        logLine(utcStamp() + " error in " + req.path + ": " + what);
        sendEnvelope(res, errorReply(500, "the server failed to answer; nothing was changed"));
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // The library also calls this for error statuses set by a route. A body already written,
        // such as the parse error of a POST, has to stay; the bodiless 405 of the GET routes gets
        // its text here.
        if (!res.body.empty()) return;
        std::string msg = res.status == 413   ? "the body is larger than 64 KiB"
                          : res.status == 404 ? "no such address"
                          : res.status == 405 ? "use POST with a JSON body"
                                              : "the request was refused";
        sendEnvelope(res, errorReply(res.status, msg));
    });

    const std::string base = options_.basePath;
    for (const EndpointInfo& info : endpoints()) {
        // Copied so that the handler, which outlives the loop, holds its own value.
        Endpoint endpoint = info.endpoint;
        s.Post(base + std::string(info.path), [this, endpoint](const httplib::Request& req, httplib::Response& res) {
            ParseResult parsed = parsePacket(endpoint, req.body);
            Reply reply = parsed.packet
                              ? rules_->handle(endpoint, *parsed.packet, secretHashOf(req),
                                               Origin{originRoot(req, port_), options_.basePath})
                              : errorReply(400, parsed.error);
            res.set_header("X-Result-Code", reply.code);
            sendEnvelope(res, reply);
        });
        // Without this route a GET on an endpoint would fall through to the static folder or end
        // as 404. Handlers are tried in the order they are registered, so the catch-all "/(.*)"
        // must stay last.
        s.Get(base + std::string(info.path), [](const httplib::Request&, httplib::Response& res) {
            res.status = 405;
            res.set_header("Allow", "POST");
        });
    }

    // The promotion pictures the default configuration names.
    std::string pictures = picturesDir_;
    s.Get(base + "pictures/(.+)", [pictures](const httplib::Request& req, httplib::Response& res) {
        serveFile(pictures, req.matches[1].str(), req, res);
    });

    if (!options_.staticDir.empty()) {
        std::string root = options_.staticDir;
        s.Get("/(.*)", [root](const httplib::Request& req, httplib::Response& res) {
            serveFile(root, req.matches[1].str(), req, res);
        });
    }
}

int HttpServer::bind(const std::string& host, int port) {
    // For port 0 the library returns the port it chose, or a negative number on failure, and the
    // assignment keeps it for the lines below. A fixed port yields just success or failure.
    bool ok = port == 0 ? (port = http_->bind_to_any_port(host)) > 0 : http_->bind_to_port(host, port);
    if (!ok) throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    // The cast holds because the constructor creates a WideListener. It must follow the bind,
    // which creates the socket.
    static_cast<WideListener&>(*http_).widenBacklog(1024);
    port_ = port;
    return port;
}

void HttpServer::run() {
    logLine(utcStamp() + " listening on port " + std::to_string(port_) + ", API under " + options_.basePath);
    // Set before stopRequested_ is read, while stop() writes stopRequested_ before it reads
    // runEntered_. In this order at least one side notices the other, so a stop during start-up is
    // not lost.
    runEntered_ = true;
    if (!stopRequested_) http_->listen_after_bind();
    // Also set when serving was skipped or failed, which frees a stop() that is waiting for the
    // loop to start.
    finished_ = true;
}

void HttpServer::stop() {
    if (!http_) return;
    stopRequested_ = true;
    if (!runEntered_) return;  // run() will see the request and not start serving
    // A stop that comes before the listening loop began would be lost: wait for the loop.
    while (!finished_ && !http_->is_running()) std::this_thread::yield();
    http_->stop();
}

std::string defaultPicturesDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The environment variable wins, but an empty one counts as unset.
    if (const char* env = std::getenv("VELMORA_SERVER_PICTURES"); env && *env) return env;
    // Next to the program in the build tree (build/<preset>/server/), or installed beside it.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the program's folder and stops before the root. For /x/build/dev/server/prog
        // it tries /x/build/dev/server/server/promotion, then /x/build/dev/server/promotion. The
        // error_code overloads keep a failed lookup from throwing, so the fallback below is still
        // reached.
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
