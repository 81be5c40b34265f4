/*
 * Counts answered requests in two maps and writes them out as one text page. countRequest adds to
 * the request totals and to the endpoint's latency record under a mutex, and render walks both
 * maps under the same mutex, so the counters and histograms on a page belong to one moment. The
 * open-connection count is an atomic read after that lock is released, and the storage gauges are
 * passed in by the caller, so those values may be from a slightly different moment.
 */
#include "metrics.hpp"

#include <cstdio>

namespace velmora::server {
namespace {

// Seventeen significant digits let a double be read back exactly; 0.1 therefore appears as
// 0.10000000000000001, and a bucket's label is the same text on each render.
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void family(std::string& out, const char* name, const char* type, const char* help) {
    out += "# HELP ";
    out += name;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += name;
    out += ' ';
    out += type;
    out += '\n';
}

}  // namespace

std::string escapeLabel(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '"')
            out += "\\\"";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void Metrics::countRequest(std::string_view endpoint, int status, std::string_view code, double seconds) {
    // Finds the first bound that is not below the time, before taking the lock. 0.003 s passes
    // 0.0005, 0.001 and 0.0025 and stops at index 3 (0.005); a time equal to a bound stays in that
    // bucket. 4 s passes all the bounds, so it adds to count and sum but to no bucket.
    std::size_t bucket = 0;
    while (bucket < BUCKETS.size() && seconds > BUCKETS[bucket]) ++bucket;
    std::lock_guard lock(mutex_);
    auto key = std::make_tuple(std::string(endpoint), status, std::string(code));
    ++requests_[key];
    auto it = latency_.find(endpoint);
    if (it == latency_.end()) it = latency_.emplace(std::string(endpoint), Latency{}).first;
    Latency& l = it->second;
    if (bucket < BUCKETS.size()) ++l.buckets[bucket];
    ++l.count;
    l.sum += seconds;
}

std::string Metrics::render(const MetricGauges& gauges) const {
    std::string out;
    {
        std::lock_guard lock(mutex_);
        family(out, "velmora_requests_total", "counter",
               "Requests answered, by endpoint, HTTP status and result code.");
        for (const auto& [key, n] : requests_) {
            const auto& [endpoint, status, code] = key;
            out += "velmora_requests_total{endpoint=\"" + escapeLabel(endpoint) + "\",status=\"" +
                   std::to_string(status) + "\",code=\"" + escapeLabel(code) + "\"} " + std::to_string(n) + '\n';
        }
        family(out, "velmora_request_duration_seconds", "histogram",
               "Time from reading a request to its reply, by endpoint.");
        for (const auto& [endpoint, l] : latency_) {
            std::string label = "endpoint=\"" + escapeLabel(endpoint) + "\"";
            // The text format wants each bucket to include the ones below it: stored 2, 0, 1 is
            // written as 2, 2, 3. The +Inf line uses count, which also covers times above the last
            // bound.
            std::uint64_t cumulative = 0;
            for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
                cumulative += l.buckets[i];
                out += "velmora_request_duration_seconds_bucket{" + label + ",le=\"" + number(BUCKETS[i]) + "\"} " +
                       std::to_string(cumulative) + '\n';
            }
            out += "velmora_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " + std::to_string(l.count) +
                   '\n';
            out += "velmora_request_duration_seconds_sum{" + label + "} " + number(l.sum) + '\n';
            out += "velmora_request_duration_seconds_count{" + label + "} " + std::to_string(l.count) + '\n';
        }
    }
    family(out, "velmora_open_connections", "gauge", "Client connections open now (waiting or being served).");
    out += "velmora_open_connections " + std::to_string(openConnections_.load()) + '\n';
    family(out, "velmora_database_connections", "gauge", "Database connections this process holds open.");
    out += "velmora_database_connections " + std::to_string(gauges.databaseConnections) + '\n';
    family(out, "velmora_database_errors_total", "counter",
           "Database statements that failed, including those run again after a lost race.");
    out += "velmora_database_errors_total " + std::to_string(gauges.databaseErrors) + '\n';
    // With no answer from the database the whole family is left out, so a reader sees a gap and
    // not a false zero.
    if (gauges.rankedPlayersKnown) {
        family(out, "velmora_ranked_players", "gauge", "Players in the ranking, computer players included.");
        out += "velmora_ranked_players " + std::to_string(gauges.rankedPlayers) + '\n';
    }
    return out;
}

}  // namespace velmora::server
