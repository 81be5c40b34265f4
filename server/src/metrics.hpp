#pragma once
// What an operator watches: requests counted by endpoint, HTTP status and result code, a latency
// histogram by endpoint, and the gauges read when the page is asked for (open connections, database
// errors, ranked players). Written as the Prometheus text format (version 0.0.4) by render().
// Counting is thread-safe and cheap: one short lock per request.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace velmora::server {

// Values read from the storage at the moment the page is rendered.
struct MetricGauges {
    std::uint64_t rankedPlayers = 0;
    bool rankedPlayersKnown = false;  // false when the database did not answer
    std::uint64_t databaseErrors = 0;
    std::uint64_t databaseConnections = 0;
};

class Metrics {
public:
    // Upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> BUCKETS{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                    0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    // One answered request. `endpoint` is a short name ("ranking_input", "static"); `code` is the
    // reply's result code, empty when the reply had none.
    void countRequest(std::string_view endpoint, int status, std::string_view code, double seconds);

    void connectionOpened() { ++openConnections_; }
    void connectionClosed() { --openConnections_; }
    std::int64_t openConnections() const { return openConnections_; }

    std::string render(const MetricGauges& gauges) const;

private:
    struct Latency {
        std::array<std::uint64_t, BUCKETS.size()> buckets{};  // not cumulative here; summed when rendered
        std::uint64_t count = 0;
        double sum = 0;
    };
    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, int, std::string>, std::uint64_t, std::less<>> requests_;
    std::map<std::string, Latency, std::less<>> latency_;
    std::atomic<std::int64_t> openConnections_{0};
};

// A label value written as the text format wants it: backslash, double quote and newline escaped.
std::string escapeLabel(std::string_view value);

}  // namespace velmora::server
