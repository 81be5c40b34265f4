// velmora-server: the game server as its own program.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "http_server.hpp"

namespace {

// The defaults named in this text are set separately in main and in ServerOptions; a change to one
// needs the same change here.
const char* USAGE = R"(velmora-server: the game server (version check, promotion, members, ranking, referral, backup)

usage: velmora-server [options]
  --listen ADDR:PORT   where to listen (default 127.0.0.1:8080; 0.0.0.0:8080 for every interface)
  --db PATH|URL        a SQLite file (default velmora-server.sqlite) or postgresql://user@host:port/db;
                       several processes may share one PostgreSQL database
  --config FILE        the server's rules as JSON (default: built in)
  --base-path PATH     where the API lives (default /api/)
  --static DIR         also serve DIR at "/" (the browser build)
  --threads N          worker threads and database connections (default 16)
  --log-format FORMAT  the access log as text lines (default) or json (one object per line)
  --version            print the version and exit
  --help               this text

Every request for a player carries "Authorization: Bearer SECRET"; the first member report binds
the secret's digest to the player's id. One access-log line per request goes to standard error.
GET /healthz answers while the process runs, GET /readyz while its database answers, and
GET /metrics gives the counters in the Prometheus text format (all three outside the API base).
SIGTERM or SIGINT stops after the requests in flight.
Exit status: 0 after a stop, 1 for a start-up failure (database, configuration, address), 2 for
wrong arguments.
)";

}  // namespace

// Reads the options, prepares signals and limits for the whole process, then runs the server on
// this thread while a second thread waits for a stop signal. Wrong arguments return 2 before
// anything is opened.
int main(int argc, char** argv) {
    using velmora::server::HttpServer;
    using velmora::server::ServerOptions;
    ServerOptions options;
    options.db = "velmora-server.sqlite";
    // Replaces the default of 8 in ServerOptions, which applies to code that creates the server
    // directly.
    options.threads = 16;
    std::string listen = "127.0.0.1:8080";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves the loop's own index past it: with "--db x" at
        // positions 1 and 2 it returns "x", and the loop goes on at 3. A missing value ends the
        // program with status 2, so callers need no check.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "velmora-server: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        } else if (a == "--version") {
            std::cout << "velmora-server " << VELMORA_VERSION << '\n';
            return 0;
        } else if (a == "--listen") {
            listen = value();
        } else if (a == "--db") {
            options.db = value();
        } else if (a == "--config") {
            options.configPath = value();
        } else if (a == "--base-path") {
            options.basePath = value();
        } else if (a == "--static") {
            options.staticDir = value();
        } else if (a == "--log-format") {
            try {
                options.logFormat = velmora::server::logFormatNamed(value());
            } catch (const std::exception& e) {
                std::cerr << "velmora-server: " << e.what() << '\n';
                return 2;
            }
        } else if (a == "--threads") {
            try {
                options.threads = std::stoi(value());
            } catch (...) {
                // Text that is not a number, or one too large for int, becomes 0 and so fails the
                // range check below with the same message.
                options.threads = 0;
            }
            if (options.threads < 1 || options.threads > 1024) {
                std::cerr << "velmora-server: --threads needs a number from 1 to 1024\n";
                return 2;
            }
        } else {
            std::cerr << "velmora-server: unknown option " << a << " (see --help)\n";
            return 2;
        }
    }
    // The last colon separates the port, because an IPv6 address has colons of its own:
    // "[::1]:8080" gives "[::1]" and "8080".
    auto colon = listen.rfind(':');
    int port = -1;
    if (colon != std::string::npos) {
        try {
            port = std::stoi(listen.substr(colon + 1));
        } catch (...) {
        }
    }
    // A port that could not be read is still -1 and is refused here. Port 0 is allowed and lets
    // the system choose a free one.
    if (colon == std::string::npos || port < 0 || port > 65535) {
        std::cerr << "velmora-server: --listen needs ADDR:PORT, for example 127.0.0.1:8080\n";
        return 2;
    }
    std::string host = listen.substr(0, colon);
    // The brackets only mark off an IPv6 address in the option; "[::1]" is passed on as "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);

    // Signals are taken by one thread only, so a stop runs outside any signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Not a stop request: main uses it further down to wake the waiting thread.
    sigaddset(&stopSignals, SIGUSR1);
    // Must come before any thread is started, since new threads inherit the mask. A thread without
    // it could receive SIGTERM and end the process at once; sigwait also needs the signals
    // blocked.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed would otherwise end the whole process; now the
    // write returns an error.
    signal(SIGPIPE, SIG_IGN);

    // Every open connection is a descriptor, idle ones included: take all the process may have, so
    // that a few thousand clients fit under a service manager's usual soft limit of 1024.
    rlimit files{};
    // Raising the soft limit up to the hard one needs no privileges. If it fails, the server
    // simply goes on with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    try {
        HttpServer server(options);
        // Binding before the waiter exists means that a failure here reaches the catch block with
        // no running thread, whose destructor would end the process.
        server.bind(host, port);
        std::atomic<bool> signalled{false};
        std::thread waiter([&] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            // Set before stop(), so when run() returns because of that stop, main already sees
            // true and sends no wake-up.
            signalled = true;
            if (sig == SIGUSR1) return;
            std::cerr << "velmora-server: stopping (" << (sig == SIGTERM ? "SIGTERM" : "SIGINT")
                      << "), finishing requests in flight\n";
            // Makes run() return on the main thread. This is an ordinary thread, so stop() may
            // take locks, which a signal handler may not.
            server.stop();
        });
        server.run();
        // The loop ended without a signal (it could not serve): wake the waiter.
        if (!signalled) pthread_kill(waiter.native_handle(), SIGUSR1);
        // The waiter uses server, signalled and the signal set by reference, so it must end before
        // they go out of scope.
        waiter.join();
        std::cerr << "velmora-server: stopped\n";
    } catch (const std::exception& e) {
        std::cerr << "velmora-server: " << e.what() << '\n';
        // Start-up failures arrive here: the database, the configuration, the base path, the
        // static folder or the address.
        return 1;
    }
    return 0;
}
