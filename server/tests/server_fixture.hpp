#pragma once
// A server on a free loopback port over a fresh database of either engine, a client that posts
// packets with a player's secret, and a clock the test moves.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "http_server.hpp"
#include "sql_connection.hpp"

namespace velmora::server::testing {

inline const char* postgresUrl() {
    const char* url = std::getenv("VELMORA_TEST_POSTGRES_URL");
    return (url && *url) ? url : nullptr;
}

// A database of its own for one test: a SQLite file in a fresh folder, or a fresh schema on the
// test PostgreSQL server (the server's tables land in the first schema of the search path).
class TestDatabase {
public:
    explicit TestDatabase(const std::string& engine) : engine_(engine) {
        std::random_device rd;
        std::string tag = std::to_string(::getpid()) + "_" + std::to_string(rd() % 1000000000u);
        if (engine == "sqlite") {
            dir_ = std::filesystem::temp_directory_path() / ("velmora_server_test_" + tag);
            std::filesystem::create_directories(dir_);
            target_ = (dir_ / "server.sqlite").string();
        } else {
            schema_ = "t_" + tag;
            admin("CREATE SCHEMA " + schema_);
            std::string url = postgresUrl();
            target_ = url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema_;
        }
    }
    ~TestDatabase() {
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
        if (!schema_.empty()) admin("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
    }
    const std::string& target() const { return target_; }
    const std::filesystem::path& dir() const { return dir_; }

    // Runs plain SQL on the database behind the server's back (breaking it, or reading it).
    void sql(const std::string& text) const {
        auto c = engine_ == "sqlite" ? openSqlite(target_) : openPostgres(target_);
        c->script(text);
    }

private:
    static void admin(const std::string& sql) {
        PGconn* c = PQconnectdb(postgresUrl());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        PGresult* r = PQexec(c, sql.c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
    }
    std::string engine_, target_, schema_;
    std::filesystem::path dir_;
};

struct Answer {
    int status = 0;
    nlohmann::json body;  // null when the body was not JSON
    std::string code() const {
        return body.is_object() && body.contains("result_code") ? body["result_code"].get<std::string>() : "";
    }
    const nlohmann::json& data() const { return body["result_data"]; }
};

class ServerFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (GetParam() == "postgres" && !postgresUrl()) {
            GTEST_SKIP() << "VELMORA_TEST_POSTGRES_URL is not set (server/tests/with_postgres.sh sets it)";
        }
        db_ = std::make_unique<TestDatabase>(GetParam());
        start();
    }
    void TearDown() override { stop(); }

    virtual void adjust(ServerOptions&) {}

    void start() {
        ServerOptions o;
        o.config = config_;
        o.db = db_->target();
        o.threads = 16;
        // A loaded machine can hold a client thread for seconds between its connect and its request:
        // the server waits for it instead of closing the connection unanswered.
        o.idleSeconds = 30;
        o.ioSeconds = 60;
        o.clock = [this] { return now_.load(); };
        o.log = [](const std::string&) {};
        adjust(o);
        server_ = std::make_unique<HttpServer>(o);
        port_ = server_->bind("127.0.0.1", 0);
        thread_ = std::thread([this] { server_->run(); });
    }
    void stop() {
        if (server_) server_->stop();
        if (thread_.joinable()) thread_.join();
        server_.reset();
    }

    std::unique_ptr<httplib::Client> client() const {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
        // Generous time-outs: a loaded machine (sanitizers, parallel builds) answers slowly, never wrongly.
        c->set_connection_timeout(60);
        c->set_read_timeout(60);
        c->set_write_timeout(60);
        return c;
    }

    Answer post(const std::string& path, const std::string& body, const std::string& secret = "") const {
        auto c = client();
        httplib::Headers h;
        if (!secret.empty()) h.emplace("Authorization", "Bearer " + secret);
        auto res = c->Post(("/api/" + path).c_str(), h, body, "application/json");
        Answer a;
        if (!res) {
            ADD_FAILURE() << "no answer for " << path << ": " << httplib::to_string(res.error());
            return a;
        }
        a.status = res->status;
        a.body = nlohmann::json::parse(res->body, nullptr, false);
        if (a.body.is_discarded()) a.body = nullptr;
        return a;
    }
    Answer post(const std::string& path, const nlohmann::json& body, const std::string& secret = "") const {
        return post(path, body.dump(), secret);
    }

    // Packets as the game builds them.
    static nlohmann::json memberPacket(const std::string& id, const std::string& name = "player") {
        return {{"user_id", id},     {"user_name", name},         {"phone_model", "desktop"},
                {"sdk_version", ""}, {"game_version", "v 1.2.1"}, {"store", "google"}};
    }
    static nlohmann::json rankPacket(const std::string& id, std::uint64_t s0, std::uint64_t s1) {
        return {{"user_id", id}, {"score0", s0}, {"score1", s1}};
    }
    static nlohmann::json savePacket(const std::string& id, const std::string& saveData) {
        return {{"user_id", id}, {"save_data", saveData}};
    }
    static nlohmann::json inputPacket(const std::string& id, const std::string& inviter) {
        return {
            {"store", "google"}, {"package_name", "kr.co.quarvel.velmora"}, {"user_id", id}, {"recommend_id", inviter}};
    }
    static nlohmann::json rewardPacket(const std::string& id) {
        return {{"store", "google"}, {"package_name", "kr.co.quarvel.velmora"}, {"user_id", id}};
    }

    // A member whose secret is "secret-" + id.
    void join(const std::string& id, const std::string& name = "player") {
        ASSERT_EQ(post("velmora/member.php", memberPacket(id, name), "secret-" + id).code(), "200");
    }

    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<HttpServer> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<std::int64_t> now_{1'800'000'000};
    // No computer players unless a test asks for them, so ranks are the test's own.
    ServerConfig config_ = [] {
        ServerConfig c = ServerConfig::builtIn();
        c.computers.count = 0;
        return c;
    }();
};

inline std::string engineName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

#define VELMORA_BOTH_ENGINES(Suite)                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values("sqlite", "postgres"), \
                             ::velmora::server::testing::engineName)

}  // namespace velmora::server::testing
