#pragma once
// The server's front: a few event-loop threads hold every connection while it is idle or still
// sending its request, and only a complete request reaches a worker thread. A slow client (a header byte every
// few seconds) or an idle keep-alive client therefore costs a few bytes of memory and no thread, and
// cannot stop others from being answered. Every connection has a deadline: before its first byte and
// between requests (idle), for a whole request's head and body once it began (request), and for each
// step of writing the answer (write). A body past the limit is refused with 413 as soon as it passes
// it, chunked or not. Refusals and expired requests are answered by the front itself.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace httplib {
class Stream;
}

namespace velmora::server {

struct FrontOptions {
    int workers = 8;
    int idleSeconds = 2;     // waiting for a request's first byte, after connecting or after an answer
    int requestSeconds = 5;  // from a request's first byte to its last
    int writeSeconds = 5;    // with no progress while writing an answer
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxConnections = 0;  // 0 = as many as the process may open, less a reserve
    int keepAliveMaxRequests = 1000;
};

class RequestFront {
public:
    // Answers one complete request read from the stream, on a worker thread: `closeAfter` asks the
    // answer to close the connection; `closed` reports that it did. False when the answer failed.
    using Answer = std::function<bool(httplib::Stream& stream, bool closeAfter, bool& closed)>;
    // What the front answers itself and what it holds, for the access log and the metrics. Each
    // is called on one of the front's threads, so it must be thread-safe; any may be empty.
    struct Events {
        // A request refused before it reached a worker (413, 408, 400 …), with the client's address.
        std::function<void(const std::string& peer, int status, const std::string& why)> refused;
        std::function<void()> connectionOpened, connectionClosed;
    };

    RequestFront(FrontOptions options, Answer answer, Events events);
    ~RequestFront();

    // Binds and listens; port 0 takes a free port. Returns the port; throws std::runtime_error.
    int bind(const std::string& host, int port);
    // The listening socket after bind(), -1 before.
    int listeningSocket() const;
    // Serves until stop(); then answers the requests already handed to workers and returns.
    void run();
    // From any thread, also before run() (run then returns at once).
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmora::server
