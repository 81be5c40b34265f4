/*
 * Runs the HTTP server on a background thread inside the calling process. start() binds port 0, so
 * the system picks a free port, and launches the thread only afterwards; port() and baseUrl() are
 * therefore valid as soon as it returns. stop(), which the destructor also calls, ends the serving
 * loop and joins the thread.
 */
#include "embedded_server.hpp"

#include <mutex>
#include <thread>

#include "http_server.hpp"

namespace velmora::server {

struct EmbeddedServer::State {
    std::unique_ptr<HttpServer> server;
    std::thread thread;
    int port = 0;
    std::string basePath;
    std::mutex stopping;
};

EmbeddedServer::EmbeddedServer() : state_(std::make_unique<State>()) {}

std::unique_ptr<EmbeddedServer> EmbeddedServer::start(const EmbeddedOptions& options) {
    if (options.sqlitePath.empty()) throw std::runtime_error("the embedded server needs a SQLite file path");
    ServerOptions so;
    so.db = options.sqlitePath;
    so.configPath = options.configPath;
    so.basePath = options.basePath;
    so.staticDir = options.staticDir;
    so.threads = 4;
    so.log = [](const std::string&) {};  // one player: no access log inside the game
    std::unique_ptr<EmbeddedServer> e(new EmbeddedServer());
    e->state_->server = std::make_unique<HttpServer>(so);
    e->state_->port = e->state_->server->bind("127.0.0.1", 0);
    e->state_->basePath = e->state_->server->basePath();
    HttpServer* s = e->state_->server.get();
    // The thread uses a raw pointer to the server. It stays valid because stop() joins the thread
    // before State is destroyed.
    e->state_->thread = std::thread([s] { s->run(); });
    return e;
}

int EmbeddedServer::port() const { return state_->port; }

std::string EmbeddedServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + state_->basePath;
}

void EmbeddedServer::stop() {
    // A second caller waits here until the first has joined; joinable() is then false, so the
    // thread is not joined twice.
    std::lock_guard lock(state_->stopping);
    if (state_->server) state_->server->stop();
    if (state_->thread.joinable()) state_->thread.join();
}

EmbeddedServer::~EmbeddedServer() { stop(); }

}  // namespace velmora::server
