#pragma once
// The game server running inside another program: on 127.0.0.1, a free port, its own thread.
#include <memory>
#include <string>

namespace velmora::server {

struct EmbeddedOptions {
    std::string sqlitePath;
    std::string configPath; /* empty = built-in default */
    std::string basePath = "/api/";
    std::string staticDir; /* empty = none */
};

class HttpServer;

class EmbeddedServer {
public:
    // Opens the database, binds 127.0.0.1 on a free port and starts serving in a background thread.
    // Throws std::runtime_error with a clear message when the database, the configuration or the
    // port cannot be had.
    static std::unique_ptr<EmbeddedServer> start(const EmbeddedOptions&);

    int port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:PORT/api/"
    // Finishes the requests in flight and stops; safe to call twice.
    void stop();
    ~EmbeddedServer();

    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

private:
    EmbeddedServer();
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace velmora::server
