#pragma once
// velmora-server's HTTP side: the endpoints under the base path, the promotion pictures, an
// optional static folder at "/", the access log, the body limit and the secret of each request.
// For operators, outside the base path and without the reply envelope: GET /healthz (the process
// answers), GET /readyz (its database answers) and GET /metrics (the Prometheus text format).
// Connections are held by the request front (request_front.hpp), which hands only complete
// requests to the worker threads.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game_rules.hpp"
#include "metrics.hpp"
#include "storage.hpp"

namespace httplib {
class Server;
}

namespace velmora::server {

class RequestFront;

// The access log's form: one plain text line per request, or one JSON object per line.
enum class LogFormat { Text, Json };

// "text" or "json"; throws std::runtime_error for anything else.
LogFormat logFormatNamed(const std::string& name);

struct ServerOptions {
    std::string db;                      // SQLite file path or postgresql://…
    std::string configPath;              // empty = built-in configuration
    std::optional<ServerConfig> config;  // used instead of configPath when set
    std::string basePath = "/api/";
    std::string staticDir;  // served at "/"; empty = none
    int threads = 8;
    // How long a connection may stay idle: before its first request and between requests (keep-alive);
    // how long one request may take from its first byte to its last, and the longest wait for
    // progress while writing an answer.
    int idleSeconds = 2;
    int ioSeconds = 5;
    GameRules::Clock clock;                       // empty = the system clock
    std::function<void(const std::string&)> log;  // one line per request and per event; empty = stderr
    LogFormat logFormat = LogFormat::Text;
};

inline constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;

class HttpServer {
public:
    // Opens the database and the configuration and seeds the ranking; throws std::runtime_error.
    explicit HttpServer(ServerOptions options);
    ~HttpServer();

    // Binds the address; port 0 takes a free port. Returns the port, throws when it cannot bind.
    int bind(const std::string& host, int port);
    // Serves until stop(); requests in flight are finished first.
    void run();
    void stop();

    Storage& storage() { return *storage_; }
    const Metrics& metrics() const { return *metrics_; }
    const std::string& basePath() const { return options_.basePath; }

private:
    void routes();
    void logLine(const std::string& line) const;
    // A line about the server itself (start, schema, failures), in the log's form.
    void logEvent(const std::string& event, const std::string& message) const;

    ServerOptions options_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<GameRules> rules_;
    std::shared_ptr<Metrics> metrics_ = std::make_shared<Metrics>();
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<RequestFront> front_;
    std::string picturesDir_;
    int port_ = 0;
};

// The base path in its normal form ("/api/"): leading and trailing slash; throws when it holds
// anything but letters, digits, '-', '_', '.' and '/'.
std::string normalBasePath(const std::string& basePath);

// The folder of the promotion pictures when the configuration names none.
std::string defaultPicturesDir();

}  // namespace velmora::server
