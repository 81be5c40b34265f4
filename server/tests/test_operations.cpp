// What an operator relies on: health and readiness, the metrics page read back with a parser of
// the Prometheus text format, and the access log as JSON lines.
#include <cmath>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

#include "server_fixture.hpp"

namespace velmora::server::testing {
namespace {

using nlohmann::json;

// A reader of the Prometheus text format, strict enough to catch a malformed page: every sample
// belongs to a family declared by one TYPE line before it, names and labels have the allowed
// characters, label values are properly escaped, values are numbers, and each histogram's buckets
// rise with `le`, never fall, and end with "+Inf" equal to its _count.
struct Sample {
    std::string name;
    // Values are held with their escapes undone, so tests compare against plain text. Being an
    // ordered map, a whole label set can itself serve as a map key, which the histogram check uses
    // to group buckets.
    std::map<std::string, std::string> labels;
    double value = 0;
};

// What parsePage() made of one page. Faults go into errors instead of being thrown, so one read
// can report several. A line given up before its value leaves no sample; after other faults the
// sample is still kept.
struct Page {
    std::map<std::string, std::string> types;  // family -> counter, gauge, histogram …
    std::vector<Sample> samples;
    std::vector<std::string> errors;

    // The sum of the samples named `name` whose labels include all of `want`.
    double sum(const std::string& name, const std::map<std::string, std::string>& want = {}) const {
        // Labels that `want` does not name are ignored, so asking for an endpoint alone adds up
        // its rows for all statuses and codes. No match gives 0, the same as a sample whose value
        // is 0.
        double total = 0;
        for (const auto& s : samples) {
            if (s.name != name) continue;
            bool all = true;
            for (const auto& [k, v] : want) {
                auto it = s.labels.find(k);
                // An absent label fails the match just as another value does: wanting code ""
                // needs a sample that really carries an empty code label.
                if (it == s.labels.end() || it->second != v) all = false;
            }
            if (all) total += s.value;
        }
        return total;
    }
    // Tells a metric that is missing from one that is present with the value 0, which sum()
    // cannot.
    bool has(const std::string& name) const {
        for (const auto& s : samples) {
            if (s.name == name) return true;
        }
        return false;
    }
};

// Collects the samples in one pass over the lines, then checks the histograms in a second pass,
// since buckets and _count can be compared only once all lines are in. Blank lines and comment
// lines other than TYPE are passed over.
Page parsePage(const std::string& text) {
    Page page;
    static const std::regex nameRe("[a-zA-Z_:][a-zA-Z0-9_:]*");
    static const std::regex labelNameRe("[a-zA-Z_][a-zA-Z0-9_]*");
    auto fail = [&](const std::string& line, const std::string& why) { page.errors.push_back(why + ": " + line); };
    // getline returns the same last line with or without its newline, so a missing one must be
    // looked for before the text is split.
    if (!text.empty() && text.back() != '\n') page.errors.push_back("the page does not end with a newline");
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (line[0] == '#') {
            std::istringstream words(line);
            std::string hash, kind, name, rest;
            words >> hash >> kind >> name;
            // The rest keeps its leading space: "# TYPE x gauge" leaves " gauge". That is why the
            // pattern below begins with a space and why substr(1) takes the type from it.
            std::getline(words, rest);
            if (kind == "TYPE") {
                static const std::regex typeRe(" (counter|gauge|histogram|summary|untyped)");
                if (!std::regex_match(rest, typeRe)) fail(line, "unknown type");
                if (page.types.count(name)) fail(line, "second TYPE line");
                for (const auto& s : page.samples) {
                    // A prefix test, so that earlier _bucket, _sum and _count samples count as the
                    // family's own.
                    if (s.name.rfind(name, 0) == 0) fail(line, "TYPE after its samples");
                }
                page.types[name] = rest.substr(1);
            }
            continue;
        }
        Sample s;
        std::size_t i = 0;
        while (i < line.size() && line[i] != '{' && line[i] != ' ') ++i;
        // The name ends at the first brace or space, whichever comes first; a sample without
        // labels goes straight on to its value.
        s.name = line.substr(0, i);
        if (!std::regex_match(s.name, nameRe)) fail(line, "bad metric name");
        if (i < line.size() && line[i] == '{') {
            ++i;
            while (i < line.size() && line[i] != '}') {
                std::size_t eq = line.find('=', i);
                // The position after the equals sign is checked against the line's length before
                // it is read, and the opening quote must stand right there.
                if (eq == std::string::npos || eq + 1 >= line.size() || line[eq + 1] != '"') {
                    fail(line, "bad label");
                    break;
                }
                std::string label = line.substr(i, eq - i);
                if (!std::regex_match(label, labelNameRe)) fail(line, "bad label name");
                std::string value;
                // The value's text starts after the equals sign and the quote. In m{a="b"} 1 the
                // label starts at 2, eq is 3 and j starts at 5; the closing quote is found at 6,
                // so i moves to 7, the closing brace.
                std::size_t j = eq + 2;
                for (; j < line.size() && line[j] != '"'; ++j) {
                    if (line[j] == '\\') {
                        // The backslash and the character after it are taken together, so an
                        // escaped quote does not end the value.
                        ++j;
                        if (j >= line.size() || (line[j] != '\\' && line[j] != '"' && line[j] != 'n')) {
                            fail(line, "bad escape");
                        }
                        value += j < line.size() && line[j] == 'n' ? '\n' : line[j];
                    } else {
                        value += line[j];
                    }
                }
                if (j >= line.size()) {
                    fail(line, "unterminated label value");
                    break;
                }
                if (!s.labels.emplace(label, value).second) fail(line, "repeated label");
                i = j + 1;
                // The comma is stepped over when present, so one may also stand just before the
                // closing brace.
                if (i < line.size() && line[i] == ',') ++i;
            }
            if (i >= line.size()) {
                fail(line, "unterminated labels");
                continue;
            }
            ++i;
        }
        if (i >= line.size() || line[i] != ' ') {
            fail(line, "no value");
            continue;
        }
        // All that follows the single space is the value, so a timestamp after the number would be
        // reported as not a number.
        std::string value = line.substr(i + 1);
        char* end = nullptr;
        // strtod also reads +Inf and NaN, which the format allows. It must stop at the string's
        // end, or something other than a number was left over.
        s.value = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0') fail(line, "value is not a number");
        // The family is the name itself or, for a histogram, the name without its suffix.
        std::string family = s.name;
        // A suffix is dropped only if the full name has no TYPE line and the shorter one is a
        // declared histogram: x_seconds_bucket then belongs to x_seconds, while a counter declared
        // as y_count stays its own family.
        for (const char* suffix : {"_bucket", "_sum", "_count"}) {
            std::string sfx = suffix;
            if (!page.types.count(family) && s.name.size() > sfx.size() &&
                s.name.compare(s.name.size() - sfx.size(), sfx.size(), sfx) == 0) {
                std::string base = s.name.substr(0, s.name.size() - sfx.size());
                if (page.types.count(base) && page.types[base] == "histogram") family = base;
            }
        }
        if (!page.types.count(family)) fail(line, "sample without a TYPE line");
        // count() is asked first because operator[] would add a missing family to types, and later
        // samples would then pass as declared.
        if (page.types.count(family) && page.types[family] == "counter" && s.value < 0) fail(line, "negative counter");
        page.samples.push_back(std::move(s));
    }
    // Histograms: per label set without `le`, buckets ascending and cumulative, +Inf == _count.
    for (const auto& [family, type] : page.types) {
        if (type != "histogram") continue;
        // Keyed by the labels without le, so that each endpoint's buckets are checked apart from
        // another's. The vector keeps them in page order, which is the order under test.
        std::map<std::map<std::string, std::string>, std::vector<std::pair<double, double>>> series;
        for (const auto& s : page.samples) {
            if (s.name != family + "_bucket") continue;
            auto labels = s.labels;
            auto le = labels.find("le");
            if (le == labels.end()) {
                page.errors.push_back(family + ": a bucket without le");
                continue;
            }
            // le points into labels, so the bound has to be read before the erase below ends that
            // iterator.
            double bound = le->second == "+Inf" ? INFINITY : std::strtod(le->second.c_str(), nullptr);
            labels.erase(le);
            series[labels].emplace_back(bound, s.value);
        }
        for (const auto& [labels, buckets] : series) {
            // Bounds must strictly rise, so a repeated le is an error, but equal counts are fine
            // because a bucket may add nothing. Buckets 0.1, 0.5 and +Inf with 3, 3 and 5 pass if
            // _count is 5.
            for (std::size_t k = 1; k < buckets.size(); ++k) {
                if (buckets[k].first <= buckets[k - 1].first) page.errors.push_back(family + ": le not ascending");
                if (buckets[k].second < buckets[k - 1].second) page.errors.push_back(family + ": buckets fall");
            }
            if (buckets.empty() || !std::isinf(buckets.back().first)) {
                page.errors.push_back(family + ": no +Inf bucket");
                continue;
            }
            // No number of observations is negative, so a series without a _count line keeps -1
            // and is reported by the comparison below.
            double count = -1;
            for (const auto& s : page.samples) {
                if (s.name == family + "_count" && s.labels == labels) count = s.value;
            }
            if (count != buckets.back().second) page.errors.push_back(family + ": +Inf bucket differs from _count");
        }
    }
    return page;
}

// Runs the fixture's server with its log lines captured in memory, and reads the metrics through
// parsePage(), so that each call of metrics() checks the page's format as well.
class Operations : public ServerFixture {
protected:
    void adjust(ServerOptions& o) override {
        // The format is taken from the member when the options are filled in, so a test that wants
        // another one sets logFormat_ and restarts the server.
        o.logFormat = logFormat_;
        o.log = [this](const std::string& line) {
            // Lines can arrive while the test is reading them, so the writer here and logLines()
            // take the same lock.
            std::lock_guard lock(logMutex_);
            logLines_.push_back(line);
        };
    }
    // The client is a temporary that is destroyed with its connection when the call ends; only the
    // result lives on.
    httplib::Result get(const std::string& path) const { return client()->Get(path.c_str()); }
    Page metrics() const {
        auto res = get("/metrics");
        EXPECT_TRUE(res);
        // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used where a value is
        // returned, so this return keeps a failed request from being dereferenced.
        if (!res) return {};
        EXPECT_EQ(res->status, 200);
        // Only the start of the header is compared, so a charset may follow the version.
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/plain; version=0.0.4", 0), 0u);
        Page page = parsePage(res->body);
        for (const auto& e : page.errors) ADD_FAILURE() << e << "\n" << res->body;
        return page;
    }
    // Returns a copy, so the caller can go through the lines without holding the lock.
    std::vector<std::string> logLines() {
        std::lock_guard lock(logMutex_);
        return logLines_;
    }
    // The server writes a request's line after its reply has gone out: wait until `text` is logged.
    std::vector<std::string> logLinesOnceHolding(const std::string& text) {
        // At most 1000 looks 5 ms apart, so at least 5 s pass before the test is failed. The lines
        // caught so far are still returned then, and the caller's own checks can run.
        for (int i = 0; i < 1000; ++i) {
            auto lines = logLines();
            for (const auto& line : lines) {
                if (line.find(text) != std::string::npos) return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "never logged: " << text;
        return logLines();
    }

    LogFormat logFormat_ = LogFormat::Text;
    std::mutex logMutex_;
    std::vector<std::string> logLines_;
};

TEST_P(Operations, HealthAndReadinessAnswerPlainTextUntilTheDatabaseBreaks) {
    for (const char* path : {"/healthz", "/readyz"}) {
        auto res = get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8") << path;
        // With exceptions turned off, parse() marks text that is not JSON as discarded, which is
        // what a plain text body must be.
        EXPECT_TRUE(json::parse(res->body, nullptr, false).is_discarded()) << path << " has an envelope: " << res->body;
    }
    // Only below the API base do they not exist.
    EXPECT_EQ(get("/api/healthz")->status, 404);
    // The count has to be 0 before the table is dropped, or the rise checked at the end would
    // prove nothing.
    EXPECT_EQ(metrics().sum("velmora_database_errors_total"), 0);

    // A database that no longer holds the server's tables does not answer: not ready, but alive,
    // and the failure is counted.
    db_->sql("DROP TABLE meta");
    EXPECT_EQ(get("/readyz")->status, 503);
    EXPECT_EQ(get("/healthz")->status, 200);
    EXPECT_GT(metrics().sum("velmora_database_errors_total"), 0);
}

TEST_P(Operations, TheGamesOwnPagesAreServedAtTheSitesRootInBothLanguages) {
    // Both languages stand in the same document, so one reply must hold both strings.
    struct Case {
        const char* path;
        const char* korean;
        const char* english;
    };
    const Case cases[] = {
        {"/policy.html", "개인정보 처리방침", "Privacy policy"},
        {"/provision.html", "이용약관", "Terms of use"},
        {"/download.html", "Velmora Hold'em 받기", "Get Velmora Hold'em"},
    };
    for (const Case& c : cases) {
        auto res = get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8") << c.path;
        EXPECT_NE(res->body.find(c.korean), std::string::npos) << c.path;
        EXPECT_NE(res->body.find(c.english), std::string::npos) << c.path;
    }
    EXPECT_EQ(get("/privacy.html")->status, 404);
}

TEST_P(Operations, MetricsCountRequestsByEndpointAndCodeWithTheirLatencies) {
    join("a");
    join("b");
    EXPECT_EQ(post("velmora/ranking_input.php", rankPacket("a", 0, 5000), "secret-a").code(), "200");
    EXPECT_EQ(post("velmora/ranking_input.php", rankPacket("b", 0, 7000), "secret-b").code(), "200");
    // A wrong secret is refused inside the envelope: the HTTP status stays 200 and only the code
    // is 403, hence the separate status and code labels in the table below.
    EXPECT_EQ(post("velmora/ranking_input.php", rankPacket("a", 0, 9000), "wrong").code(), "403");
    // Malformed JSON gives 400 as both status and code. The unknown path after it is counted under
    // the endpoint "other" with an empty code.
    EXPECT_EQ(post("velmora/ranking_input.php", std::string("{not json"), "secret-a").status, 400);
    EXPECT_EQ(post("no_such.php", json::object()).status, 404);

    Page page = metrics();
    struct Case {
        const char* endpoint;
        const char* status;
        const char* code;
        double n;
    } cases[] = {
        {"member", "200", "200", 2},
        {"ranking_input", "200", "200", 2},
        {"ranking_input", "200", "403", 1},
        {"ranking_input", "400", "400", 1},
        {"other", "404", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            page.sum("velmora_requests_total", {{"endpoint", c.endpoint}, {"status", c.status}, {"code", c.code}}), c.n)
            << c.endpoint << " " << c.status << " " << c.code;
    }
    // Each answered request is in its endpoint's histogram once.
    for (const char* endpoint : {"member", "ranking_input"}) {
        // Only the endpoint is named, so its rows of differing status and code are added up: for
        // ranking_input the table gives 2 + 1 + 1 = 4, and the histogram must have counted 4 too.
        EXPECT_EQ(page.sum("velmora_request_duration_seconds_count", {{"endpoint", endpoint}}),
                  page.sum("velmora_requests_total", {{"endpoint", endpoint}}))
            << endpoint;
        EXPECT_GT(page.sum("velmora_request_duration_seconds_sum", {{"endpoint", endpoint}}), 0) << endpoint;
    }
    // Only a and b have stored scores; the refused inputs add no player.
    EXPECT_EQ(page.sum("velmora_ranked_players"), 2);
    EXPECT_GE(page.sum("velmora_database_connections"), 1);
    // The page itself is read over an open connection.
    EXPECT_GE(page.sum("velmora_open_connections"), 1);
    EXPECT_EQ(page.types["velmora_request_duration_seconds"], "histogram");

    // The page is read again with the first read counted.
    EXPECT_EQ(metrics().sum("velmora_requests_total", {{"endpoint", "metrics"}}), 1);
}

TEST_P(Operations, OpenConnectionsFollowTheClients) {
    // Each reading comes over a connection that is itself counted. It is in the first reading and
    // in the later ones alike, so the difference shows only the clients under test.
    auto open = [&] { return metrics().sum("velmora_open_connections"); };
    double before = open();
    {
        // Three kept-alive clients, each after one request.
        std::vector<std::unique_ptr<httplib::Client>> clients;
        for (int i = 0; i < 3; ++i) {
            clients.push_back(client());
            // Without keep-alive the connection would close after the reply and not be there to
            // count.
            clients.back()->set_keep_alive(true);
            ASSERT_TRUE(clients.back()->Get("/healthz"));
        }
        EXPECT_EQ(open(), before + 3);
    }
    // Closed clients leave the count once the server has seen them go.
    double after = before + 3;
    // Up to 500 readings 10 ms apart. Starting from before + 3 makes sure that at least one new
    // reading is taken.
    for (int i = 0; i < 500 && after > before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        after = open();
    }
    EXPECT_EQ(after, before);
}

TEST_P(Operations, JsonAccessLogHasOneObjectPerRequestAndNoSecrets) {
    logFormat_ = LogFormat::Json;
    // The server is stopped before the lines are cleared, so that no text line from the old run
    // can land among the JSON ones. The new format takes effect with start().
    stop();
    logMutex_.lock();
    logLines_.clear();
    logMutex_.unlock();
    start();
    join("a");
    EXPECT_EQ(post("velmora/ranking_input.php", rankPacket("a", 0, 1), "secret-a").code(), "200");
    // A path with a line break must stay one line.
    EXPECT_EQ(get("/api/x%0Ay")->status, 404);

    std::vector<json> requests;
    // Waits for the last request sent. The literal is x, backslash, n, y: the line break as JSON
    // escapes it.
    for (const auto& line : logLinesOnceHolding("x\\ny")) {
        json j = json::parse(line, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << line;
        EXPECT_TRUE(j["time"].is_string()) << line;
        EXPECT_EQ(line.find("secret-a"), std::string::npos) << line;
        // Lines without a path are not requests; they must still be JSON with a time, but are left
        // out of the count.
        if (j.contains("path")) requests.push_back(j);
    }
    // The join, the ranking input and the bad path, at indexes 0 to 2 in the order they were sent.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1]["path"], "/api/velmora/ranking_input.php");
    EXPECT_EQ(requests[1]["endpoint"], "ranking_input");
    EXPECT_EQ(requests[1]["status"], 200);
    EXPECT_EQ(requests[1]["code"], "200");
    EXPECT_TRUE(requests[1]["ms"].is_number());
    // Parsing has undone the escape, so the path holds a real line break again.
    EXPECT_EQ(requests[2]["path"], "/api/x\ny");
    EXPECT_FALSE(requests[2].contains("code"));
}

TEST_P(Operations, TextAccessLogKeepsOneLinePerRequest) {
    EXPECT_EQ(get("/api/x%0Ay%0D")->status, 404);
    // The wait is itself the check, as it fails the test if no line holds the text. The breaks
    // must appear percent-encoded, with the status right after the path.
    logLinesOnceHolding(" GET /api/x%0Ay%0D 404 ");
}

VELMORA_BOTH_ENGINES(Operations);

}  // namespace
}  // namespace velmora::server::testing
