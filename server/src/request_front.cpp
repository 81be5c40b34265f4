#include "request_front.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "request_reader.hpp"

namespace velmora::server {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto LINGER = std::chrono::seconds(2);  // reading past a refused request before closing
constexpr auto SWEEP_EVERY = std::chrono::milliseconds(100);
constexpr std::size_t READ_CHUNK = 16 * 1024;
constexpr std::size_t READS_PER_TURN = 8;  // then the next connection's turn
constexpr std::size_t FD_RESERVE = 64;     // descriptors kept for files and databases

const char* reasonOf(int status) {
    switch (status) {
        case 400: return "Bad Request";
        case 408: return "Request Timeout";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 417: return "Expectation Failed";
        case 431: return "Request Header Fields Too Large";
        case 503: return "Service Unavailable";
        default: return "Error";
    }
}

// The same envelope the endpoints answer with, so the game reads a refusal like any other error.
std::string refusal(int status, const std::string& msg) {
    nlohmann::ordered_json j;
    j["result_code"] = std::to_string(status);
    j["result_msg"] = msg;
    std::string body = j.dump();
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void addressOf(const sockaddr_storage& a, std::string& ip, int& port) {
    char buf[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
        inet_ntop(AF_INET, &v4.sin_addr, buf, sizeof buf);
        port = ntohs(v4.sin_port);
    } else if (a.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
        inet_ntop(AF_INET6, &v6.sin6_addr, buf, sizeof buf);
        port = ntohs(v6.sin6_port);
    }
    ip = buf;
}

// A complete request for the HTTP library to read, and the connection to write its answer to. The
// answer is gathered and sent in large writes: a reply goes out in one piece, after the library has
// logged and counted it, so a client that reads the log or the metrics next finds its request there.
class RequestStream final : public httplib::Stream {
public:
    RequestStream(int fd, const std::string& request, int writeSeconds, std::string peer, int peerPort)
        : fd_(fd), request_(request), writeMs_(writeSeconds * 1000), peer_(std::move(peer)), peerPort_(peerPort) {}

    bool is_readable() const override { return true; }
    bool is_writable() const override { return !failed_; }
    ssize_t read(char* ptr, std::size_t size) override {
        std::size_t n = std::min(size, request_.size() - offset_);
        std::memcpy(ptr, request_.data() + offset_, n);
        offset_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, std::size_t size) override {
        if (failed_) return -1;
        if (pending_.size() + size < FLUSH_AT) {
            pending_.append(ptr, size);
            return static_cast<ssize_t>(size);
        }
        if (!flush() || !sendAll(ptr, size)) return -1;  // a large piece goes out as it is
        return static_cast<ssize_t>(size);
    }
    // Sends what was gathered.
    bool flush() {
        bool ok = sendAll(pending_.data(), pending_.size());
        pending_.clear();
        return ok;
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = peer_;
        port = peerPort_;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage a{};
        socklen_t n = sizeof a;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n) == 0) addressOf(a, ip, port);
    }
    socket_t socket() const override { return fd_; }

private:
    // Waits at most the write time for each step of progress: a client that stops reading its
    // answer loses the connection instead of holding the worker.
    bool sendAll(const char* data, std::size_t size) {
        std::size_t done = 0;
        while (!failed_ && done < size) {
            ssize_t n = ::send(fd_, data + done, size - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd p{fd_, POLLOUT, 0};
                if (::poll(&p, 1, writeMs_) > 0 && !(p.revents & (POLLERR | POLLHUP))) continue;
            }
            failed_ = true;
        }
        return !failed_;
    }

    static constexpr std::size_t FLUSH_AT = 64 * 1024;

    int fd_;
    const std::string& request_;
    std::size_t offset_ = 0;
    int writeMs_;
    std::string peer_;
    int peerPort_;
    std::string pending_;
    bool failed_ = false;
};

}  // namespace

// The state every event loop shares: the options, the listening socket, the workers and the count
// of open connections.
struct RequestFront::Impl {
    enum class Phase {
        Idle,       // waiting for a request's first byte
        Reading,    // a request began and is not complete
        Working,    // with a worker; the loop leaves it alone
        Lingering,  // refused: its further bytes are read and dropped until it closes or time is up
    };
    struct Loop;
    struct Connection {
        int fd = -1;
        std::string peer;
        int peerPort = 0;
        std::string input;  // bytes read and not yet taken by the reader
        RequestReader reader;
        // Written by the worker as it hands the connection back, read by its loop's sweep.
        std::atomic<Phase> phase{Phase::Idle};
        Clock::time_point deadline;  // written before `phase` is
        int served = 0;
        bool keep = false;  // set by the worker: the connection stays open for another request
    };

    FrontOptions options;
    Answer answer;
    Events events;
    int listenFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> open{0};
    std::unique_ptr<httplib::ThreadPool> workers;
    std::vector<std::unique_ptr<Loop>> loops;

    Impl(FrontOptions o, Answer a, Events e) : options(std::move(o)), answer(std::move(a)), events(std::move(e)) {
        if (options.maxConnections == 0) {
            rlimit r{};
            std::size_t limit = ::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur != RLIM_INFINITY ? r.rlim_cur : 1024;
            std::size_t reserve = FD_RESERVE + 2 * static_cast<std::size_t>(std::max(1, options.workers));
            options.maxConnections = limit > reserve + 16 ? std::min<std::size_t>(limit - reserve, 100000) : 16;
        }
        // A loop for every four workers, at most four: reading requests is light next to answering
        // them, and more than one loop keeps a busy or descheduled loop from delaying everyone.
        int count = std::clamp(options.workers / 4, 1, 4);
        for (int i = 0; i < count; ++i) loops.push_back(std::make_unique<Loop>(*this));
    }
    ~Impl() {
        loops.clear();
        if (listenFd >= 0) ::close(listenFd);
    }

    int bind(const std::string& host, int port) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        std::string service = std::to_string(port);
        if (::getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
            throw std::runtime_error("cannot listen on " + host + ":" + service + ": unknown address");
        }
        int fd = -1;
        std::string why;
        for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
            fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            int yes = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            // The backlog is wide: a burst of clients (or a load balancer) waits to be accepted
            // instead of seeing connections dropped.
            if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 1024) != 0) {
                why = std::strerror(errno);
                ::close(fd);
                fd = -1;
            }
        }
        ::freeaddrinfo(found);
        if (fd < 0)
            throw std::runtime_error("cannot listen on " + host + ":" + service + (why.empty() ? "" : ": " + why));
        sockaddr_storage a{};
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        std::string ip;
        int bound = port;
        addressOf(a, ip, bound);
        listenFd = fd;
        return bound;
    }

    void run() {
        if (listenFd < 0) throw std::runtime_error("the server is not bound");
        workers = std::make_unique<httplib::ThreadPool>(static_cast<std::size_t>(std::max(1, options.workers)));
        std::vector<std::thread> others;
        for (std::size_t i = 1; i < loops.size(); ++i) others.emplace_back([this, i] { loops[i]->run(); });
        loops[0]->run();
        for (auto& t : others) t.join();
        // Stop: no new connections; those that wait or are still sending are closed; the requests
        // already with workers are answered first.
        ::close(listenFd);
        listenFd = -1;
        for (auto& loop : loops) loop->closeWaiting();
        workers->shutdown();
        workers.reset();
        for (auto& loop : loops) loop->takeReturned();
    }

    void stop() {
        stopping = true;
        for (auto& loop : loops) loop->wake();
    }

    // One event loop: its own poll set and connections; every loop accepts from the one listening
    // socket, and the kernel wakes one of them for each new connection.
    struct Loop {
        Impl& front;
        int epollFd = -1;
        int wakeFd = -1;
        bool listening = false;  // the listening socket is in this loop's poll set
        Clock::time_point acceptPausedUntil{};
        std::unordered_map<int, std::unique_ptr<Connection>> connections;
        std::mutex returnedMutex;
        std::vector<Connection*> returned;  // handed back by workers

        explicit Loop(Impl& f) : front(f) {
            epollFd = ::epoll_create1(EPOLL_CLOEXEC);
            wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
            if (epollFd < 0 || wakeFd < 0)
                throw std::runtime_error(std::string("cannot poll: ") + std::strerror(errno));
            watch(wakeFd, EPOLLIN);
        }
        ~Loop() {
            for (auto& [fd, c] : connections) drop(fd);
            connections.clear();
            ::close(wakeFd);
            ::close(epollFd);
        }

        void watch(int fd, std::uint32_t events) {
            epoll_event e{};
            e.events = events;
            e.data.fd = fd;
            ::epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &e);
        }
        void unwatch(int fd) { ::epoll_ctl(epollFd, EPOLL_CTL_DEL, fd, nullptr); }
        // A connection is watched for one event at a time: after each, it is its loop's alone (or
        // its worker's) until it is armed again.
        static constexpr std::uint32_t CONNECTION_EVENTS = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
        void arm(int fd) {
            epoll_event e{};
            e.events = CONNECTION_EVENTS;
            e.data.fd = fd;
            ::epoll_ctl(epollFd, EPOLL_CTL_MOD, fd, &e);
        }
        void wake() {
            std::uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wakeFd, &one, sizeof one);
        }
        void listen() {
            watch(front.listenFd, EPOLLIN | EPOLLEXCLUSIVE);
            listening = true;
        }

        void run() {
            listen();
            Clock::time_point lastSweep = Clock::now();
            std::vector<epoll_event> events(256);
            while (!front.stopping) {
                int n = ::epoll_wait(epollFd, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(SWEEP_EVERY.count()));
                if (n < 0 && errno != EINTR) break;
                for (int i = 0; i < n; ++i) {
                    int fd = events[i].data.fd;
                    if (fd == front.listenFd) {
                        acceptAll();
                    } else if (fd == wakeFd) {
                        std::uint64_t count;
                        [[maybe_unused]] ssize_t r = ::read(wakeFd, &count, sizeof count);
                        takeReturned();
                    } else if (auto it = connections.find(fd); it != connections.end()) {
                        readable(*it->second);
                    }
                }
                Clock::time_point now = Clock::now();
                if (now - lastSweep >= SWEEP_EVERY) {
                    sweep(now);
                    lastSweep = now;
                }
            }
            if (listening) unwatch(front.listenFd);
            listening = false;
        }

        // After the loop stopped: closes every connection that is not with a worker.
        void closeWaiting() {
            for (auto it = connections.begin(); it != connections.end();) {
                if (it->second->phase == Phase::Working) {
                    ++it;
                    continue;
                }
                unwatch(it->first);
                drop(it->first);
                it = connections.erase(it);
            }
        }

        void acceptAll() {
            for (;;) {
                sockaddr_storage a{};
                socklen_t n = sizeof a;
                int fd = ::accept4(front.listenFd, reinterpret_cast<sockaddr*>(&a), &n, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) {
                    if (errno == EINTR || errno == ECONNABORTED) continue;
                    if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                        // Out of descriptors: stop accepting for a moment instead of spinning on the
                        // listening socket; the waiting clients stay in the backlog.
                        unwatch(front.listenFd);
                        listening = false;
                        acceptPausedUntil = Clock::now() + SWEEP_EVERY;
                    }
                    return;
                }
                if (front.open >= front.options.maxConnections) {
                    static const std::string FULL = refusal(503, "the server has too many connections");
                    [[maybe_unused]] ssize_t w = ::send(fd, FULL.data(), FULL.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    ::close(fd);
                    continue;
                }
                int yes = 1;
                // Headers and body go out in two writes: no waiting for the delayed ACK.
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
                auto c = std::make_unique<Connection>();
                c->fd = fd;
                addressOf(a, c->peer, c->peerPort);
                c->reader = RequestReader(ReaderLimits{16 * 1024, front.options.maxBodyBytes});
                c->deadline = Clock::now() + std::chrono::seconds(front.options.idleSeconds);
                watch(fd, CONNECTION_EVENTS);
                connections.emplace(fd, std::move(c));
                ++front.open;
                if (front.events.connectionOpened) front.events.connectionOpened();
            }
        }

        void drop(int fd) {
            ::close(fd);
            --front.open;
            if (front.events.connectionClosed) front.events.connectionClosed();
        }

        void close(Connection& c) {
            unwatch(c.fd);
            int fd = c.fd;
            drop(fd);
            connections.erase(fd);  // destroys c
        }

        void readable(Connection& c) {
            char buf[READ_CHUNK];
            for (std::size_t turn = 0; turn < READS_PER_TURN; ++turn) {
                ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                if (n <= 0) {
                    close(c);
                    return;
                }
                if (c.phase == Phase::Lingering) continue;  // dropped
                c.input.append(buf, static_cast<std::size_t>(n));
                if (!advance(c)) return;  // handed to a worker
            }
            arm(c.fd);
        }

        // Feeds the reader; false once the connection went to a worker.
        bool advance(Connection& c) {
            if (c.input.empty()) return true;
            if (c.phase == Phase::Idle) {
                c.phase = Phase::Reading;
                c.deadline = Clock::now() + std::chrono::seconds(front.options.requestSeconds);
            }
            RequestReader::State state = c.reader.read(c.input);
            if (c.reader.takeContinue()) {
                static const std::string CONTINUE = "HTTP/1.1 100 Continue\r\n\r\n";
                [[maybe_unused]] ssize_t w = ::send(c.fd, CONTINUE.data(), CONTINUE.size(),
                                                    MSG_NOSIGNAL | MSG_DONTWAIT);
            }
            if (state == RequestReader::State::Failed) {
                refuse(c, c.reader.errorStatus(), c.reader.errorMessage());
                return true;  // lingering, still the loop's
            }
            if (state == RequestReader::State::Complete) {
                c.phase = Phase::Working;
                ++c.served;
                Connection* conn = &c;
                front.workers->enqueue([this, conn] { work(*conn); });
                return false;
            }
            if (!c.reader.started()) c.phase = Phase::Idle;  // only blank lines so far
            return true;
        }

        // On a worker thread: the loop does not touch the connection until it is handed back.
        void work(Connection& c) {
            const FrontOptions& o = front.options;
            bool closeAfter = front.stopping || c.served >= o.keepAliveMaxRequests;
            bool closed = false, ok = false, failed = false;
            {
                RequestStream stream(c.fd, c.reader.request(), o.writeSeconds, c.peer, c.peerPort);
                try {
                    ok = front.answer(stream, closeAfter, closed);
                } catch (...) {
                    ok = false;
                }
                failed = !stream.flush();
            }
            c.keep = ok && !closed && !closeAfter && !failed;
            c.reader.reset();
            if (c.keep && c.input.empty() && !front.stopping) {
                // The usual case: back to waiting for the next request without waking the loop.
                // Nothing here touches the connection once it is armed.
                c.deadline = Clock::now() + std::chrono::seconds(o.idleSeconds);
                c.phase.store(Phase::Idle);
                arm(c.fd);
                return;
            }
            {
                std::lock_guard lock(returnedMutex);
                returned.push_back(&c);
            }
            wake();
        }

        void takeReturned() {
            std::vector<Connection*> back;
            {
                std::lock_guard lock(returnedMutex);
                back.swap(returned);
            }
            for (Connection* c : back) {
                if (!c->keep || front.stopping) {
                    close(*c);
                    continue;
                }
                c->deadline = Clock::now() + std::chrono::seconds(front.options.idleSeconds);
                c->phase = Phase::Idle;
                if (advance(*c)) arm(c->fd);  // a request sent right behind the last one
            }
        }

        // Answers a refused request and reads past whatever else the client sends for a moment, so
        // that the answer is not lost to a reset from unread bytes; nothing read is kept.
        void refuse(Connection& c, int status, const std::string& msg) {
            std::string text = refusal(status, msg);
            [[maybe_unused]] ssize_t w = ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::shutdown(c.fd, SHUT_WR);
            if (front.events.refused) front.events.refused(c.peer, status, msg);
            c.phase = Phase::Lingering;
            c.deadline = Clock::now() + LINGER;
            c.input.clear();
            c.input.shrink_to_fit();
            c.reader.reset();
        }

        void sweep(Clock::time_point now) {
            if (!listening && !front.stopping && now >= acceptPausedUntil) listen();
            std::vector<int> expired;
            for (auto& [fd, c] : connections) {
                if (c->phase != Phase::Working && now >= c->deadline) expired.push_back(fd);
            }
            for (int fd : expired) {
                Connection& c = *connections.at(fd);
                if (c.phase == Phase::Reading) {
                    std::string text = refusal(408, "the request took too long to arrive");
                    [[maybe_unused]] ssize_t w = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                    if (front.events.refused) front.events.refused(c.peer, 408, "the request took too long to arrive");
                }
                close(c);
            }
        }
    };
};

RequestFront::RequestFront(FrontOptions options, Answer answer, Events events)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(answer), std::move(events))) {}

RequestFront::~RequestFront() = default;

int RequestFront::bind(const std::string& host, int port) { return impl_->bind(host, port); }

int RequestFront::listeningSocket() const { return impl_->listenFd; }

void RequestFront::run() {
    if (impl_->stopping) return;
    impl_->run();
}

void RequestFront::stop() { impl_->stop(); }

}  // namespace velmora::server
