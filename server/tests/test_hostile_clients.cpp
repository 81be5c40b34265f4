// Clients that do not play fair, on raw sockets: a chunked body that never ends, header bytes sent
// one at a time, connections left idle. With two worker threads and short deadlines, none of them
// may keep the server from answering others, and each is closed once its time is up.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "server_fixture.hpp"

namespace velmora::server::testing {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const std::string VERSION_BODY = R"({"package_name":"kr.co.quarvel.velmora","store":"google"})";
const std::string VERSION_REQUEST = "POST /api/version_check.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                    std::to_string(VERSION_BODY.size()) + "\r\n\r\n" + VERSION_BODY;

// A loopback connection written and read by hand.
class RawConnection {
public:
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return connected_; }
    // False once the server has closed the connection.
    bool send(const std::string& bytes) {
        return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Reads what arrives within `wait`; stops early at the end of the stream or once `until` was read.
    std::string read(std::chrono::milliseconds wait, const std::string& until = "") {
        Clock::time_point end = Clock::now() + wait;
        for (bool first = true; !closed_ && (first || Clock::now() < end); first = false) {
            if (!until.empty() && received_.find(until) != std::string::npos) break;
            pollfd p{fd_, POLLIN, 0};
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0))) <= 0) continue;
            char buf[4096];
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                closed_ = true;
            else
                received_.append(buf, static_cast<std::size_t>(n));
        }
        return received_;
    }
    // Whether the server closed the connection (the end of the stream or a reset) by now.
    bool closedByServer() {
        read(0ms);
        return closed_;
    }

private:
    int fd_;
    bool connected_ = false;
    bool closed_ = false;
    std::string received_;
};

std::size_t peakResidentKiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoul(line.substr(6));
    }
    return 0;
}

class HostileClients : public ServerFixture {
protected:
    void adjust(ServerOptions& o) override {
        o.threads = 2;
        o.idleSeconds = 1;
        o.ioSeconds = 2;
    }
};

TEST_P(HostileClients, AChunkedBodyPastTheLimitIsRefusedBeforeItEndsAndIsNeverHeld) {
    RawConnection c(port_);
    ASSERT_TRUE(c.connected());
    ASSERT_TRUE(
        c.send("POST /api/velmora/member.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const std::string chunk = "1000\r\n" + std::string(4096, 'x') + "\r\n";
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(c.send(chunk)) << "chunk " << i;  // 80 KiB, and no last chunk
    std::string answer = c.read(10s, "}");
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 413") << answer.substr(0, 200);
    EXPECT_NE(answer.find(R"("result_code":"413")"), std::string::npos) << answer;

    // A client that goes on sending is read past, never held: the server's memory does not grow
    // with the body.
    std::ofstream("/proc/self/clear_refs") << "5";  // starts the peak resident size afresh
    std::size_t before = peakResidentKiB();
    RawConnection big(port_);
    ASSERT_TRUE(
        big.send("POST /api/velmora/member.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n"));
    const std::string mib = "100000\r\n" + std::string(1 << 20, 'y') + "\r\n";
    int sent = 0;
    while (sent < 32 && big.send(mib)) ++sent;
    EXPECT_LT(peakResidentKiB(), before + 16 * 1024) << sent << " MiB sent";
    EXPECT_EQ(big.read(10s, "}").substr(0, 12), "HTTP/1.1 413");
}

TEST_P(HostileClients, SlowAndIdleConnectionsNeitherHoldTheWorkersNorStayOpen) {
    // Six clients send a request's head one byte every 200 ms (the old way to hold a worker each),
    // four leave a kept-alive connection idle.
    const std::string head = "POST /api/version_check.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " +
                             std::string(200, 'a');
    std::vector<std::unique_ptr<RawConnection>> slow, idle;
    for (int i = 0; i < 6; ++i) slow.push_back(std::make_unique<RawConnection>(port_));
    std::atomic<bool> dripping{true};
    // When the server closed each slow connection, in milliseconds from the start; -1 while open.
    std::vector<std::atomic<std::int64_t>> closedMs(slow.size());
    for (auto& ms : closedMs) ms = -1;
    Clock::time_point start = Clock::now();
    std::thread drip([&] {
        for (std::size_t byte = 0; byte < head.size() && dripping; ++byte) {
            for (std::size_t i = 0; i < slow.size(); ++i) {
                if (closedMs[i] >= 0) continue;
                if (slow[i]->closedByServer() || !slow[i]->send(std::string(1, head[byte]))) {
                    closedMs[i] = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
                }
            }
            std::this_thread::sleep_for(200ms);
        }
    });
    struct StopDrip {  // also when an assertion below ends the test early
        std::atomic<bool>& dripping;
        std::thread& drip;
        ~StopDrip() {
            dripping = false;
            if (drip.joinable()) drip.join();
        }
    } stopDrip{dripping, drip};
    for (int i = 0; i < 4; ++i) {
        idle.push_back(std::make_unique<RawConnection>(port_));
        ASSERT_TRUE(idle.back()->send(VERSION_REQUEST));
        ASSERT_NE(idle.back()->read(5s, "}").find("HTTP/1.1 200"), std::string::npos) << "idle connection " << i;
    }

    // Others are answered at once meanwhile (the drip goes on for 40 s).
    std::this_thread::sleep_for(300ms);
    auto c = client();
    c->set_read_timeout(5);
    auto res = c->Post("/api/version_check.php", VERSION_BODY, "application/json");
    bool answered = res && res->status == 200;
    EXPECT_TRUE(answered) << (res ? std::to_string(res->status) : httplib::to_string(res.error()));

    // Each slow request is closed once its two seconds are up, each idle connection after its second.
    Clock::time_point give_up = Clock::now() + 10s;
    auto allClosed = [&] {
        for (auto& ms : closedMs) {
            if (ms < 0) return false;
        }
        return true;
    };
    while (!allClosed() && Clock::now() < give_up) std::this_thread::sleep_for(50ms);
    dripping = false;
    drip.join();
    for (std::size_t i = 0; i < slow.size(); ++i) {
        EXPECT_NE(closedMs[i], -1) << "slow connection " << i << " still open";
        EXPECT_GE(closedMs[i], 1500) << "slow connection " << i << " closed before its time";
        EXPECT_NE(slow[i]->read(0ms).find("HTTP/1.1 408"), std::string::npos) << "told why";
    }
    for (auto& i : idle) EXPECT_TRUE(i->closedByServer() || (i->read(5s), i->closedByServer()));
}

TEST_P(HostileClients, RequestsSentInChunksBackToBackOrAfterContinueAreAnswered) {
    RawConnection c(port_);
    ASSERT_TRUE(c.connected());
    // A body in chunks and a second request right behind it, in one write.
    auto chunk = [](const std::string& data) {
        char size[16];
        std::snprintf(size, sizeof size, "%zx", data.size());
        return std::string(size) + "\r\n" + data + "\r\n";
    };
    std::string chunked =
        "POST /api/version_check.php HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n" +
        chunk(VERSION_BODY.substr(0, 10)) + chunk(VERSION_BODY.substr(10)) + "0\r\n\r\n";
    ASSERT_TRUE(c.send(chunked + VERSION_REQUEST));
    std::string both = c.read(10s);
    std::size_t first = both.find("HTTP/1.1 200"), second = both.find("HTTP/1.1 200", first + 1);
    EXPECT_NE(first, std::string::npos) << both;
    EXPECT_NE(second, std::string::npos) << both;

    // The head alone asks to continue; the body follows the "100 Continue".
    RawConnection e(port_);
    ASSERT_TRUE(
        e.send("POST /api/version_check.php HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
               "Content-Length: " +
               std::to_string(VERSION_BODY.size()) + "\r\n\r\n"));
    EXPECT_EQ(e.read(10s, "\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(e.send(VERSION_BODY));
    EXPECT_NE(e.read(10s, "}").find("HTTP/1.1 200"), std::string::npos);
}

// The connections are the front's business, the same whatever the database.
INSTANTIATE_TEST_SUITE_P(Sqlite, HostileClients, ::testing::Values("sqlite"), engineName);

}  // namespace
}  // namespace velmora::server::testing
