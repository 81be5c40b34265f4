// The schema's version: a database of the first schema (a fixture built from SQL text) is brought
// forward in one step with one log line and keeps every record; a database of a newer server is
// refused untouched.
#include <fstream>
#include <sstream>

#include "server_fixture.hpp"

namespace velmora::server::testing {
namespace {

using nlohmann::json;

std::string fixtureText(const std::string& engine) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/server/tests/fixtures/schema_v1." + engine + ".sql");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SchemaSteps : public ServerFixture {
protected:
    // The database is made by the test, before any server opens it.
    void SetUp() override {
        if (GetParam() == "postgres" && !postgresUrl()) {
            GTEST_SKIP() << "VELMORA_TEST_POSTGRES_URL is not set (server/tests/with_postgres.sh sets it)";
        }
        db_ = std::make_unique<TestDatabase>(GetParam());
    }
    void adjust(ServerOptions& o) override {
        o.log = [this](const std::string& line) {
            if (line.find("schema") != std::string::npos) schemaLines_.push_back(line);
        };
    }
    std::int64_t storedVersion() const {
        auto c = GetParam() == "sqlite" ? openSqlite(db_->target()) : openPostgres(db_->target());
        auto rows = c->query("SELECT value FROM meta WHERE key = 'schema_version'");
        return rows.empty() ? 0 : std::stoll(*rows[0][0]);
    }
    std::vector<std::string> schemaLines_;
};

TEST_P(SchemaSteps, AFirstSchemaDatabaseIsBroughtForwardOnceAndKeepsItsRecords) {
    std::string text = fixtureText(GetParam());
    ASSERT_FALSE(text.empty());
    db_->sql(text);
    start();
    ASSERT_EQ(schemaLines_.size(), 1u);
    EXPECT_NE(schemaLines_[0].find("database schema brought forward from version 1 to 3"), std::string::npos)
        << schemaLines_[0];
    EXPECT_EQ(storedVersion(), 3);

    // The members keep their secrets, ranks, referral reward and backup.
    Answer place = post("velmora/ranking_input.php", rankPacket("kim", 0, 5000), "secret-kim");
    ASSERT_EQ(place.code(), "200");
    EXPECT_EQ(place.data()["my_rank"]["rank"], "3");
    EXPECT_EQ(place.data()["my_rank_up"]["user_name"], "AriaAce");
    EXPECT_EQ(post("velmora/ranking_input.php", rankPacket("kim", 0, 5000), "secret-lee").code(), "403");
    // A new score moves through the upgraded ranking (on PostgreSQL: through its new function).
    place = post("velmora/ranking_input.php", rankPacket("kim", 0, 8000), "secret-kim");
    EXPECT_EQ(place.data()["my_rank"]["rank"], "2");
    EXPECT_EQ(place.data()["my_rank_up"]["user_name"], "Lee");
    EXPECT_EQ(place.data()["my_rank_down"]["user_name"], "AriaAce");
    Answer reward = post("recommend_reward.php", rewardPacket("kim"), "secret-kim");
    EXPECT_EQ(reward.code(), "200");
    EXPECT_EQ(reward.data()["money"], "1000000000");
    // The backup is restored once (into the table the step added), then answered as taken.
    Answer backup = post("velmora/game_data_load.php", json{{"user_id", "kim"}}, "secret-kim");
    EXPECT_EQ(backup.code(), "200");
    EXPECT_NE(backup.body.dump().find("123456789"), std::string::npos) << backup.body.dump();
    EXPECT_EQ(post("velmora/game_data_load.php", json{{"user_id", "kim"}}, "secret-kim").code(), "300");
    // The computer players were seeded by the first server: not a second time.
    EXPECT_EQ(server_->storage().rankedCount(), 3u);

    // The next start finds the current version: no step, no line.
    stop();
    schemaLines_.clear();
    start();
    EXPECT_TRUE(schemaLines_.empty());
    EXPECT_EQ(post("velmora/ranking_input.php", rankPacket("kim", 0, 8000), "secret-kim").data()["my_rank"]["rank"],
              "2");
}

TEST_P(SchemaSteps, ACopyTakenBeforeRestoreTokensIsNeverAnsweredAgain) {
    // A version-2 database: the first schema with the table of taken copies and one copy in it.
    db_->sql(fixtureText(GetParam()));
    db_->sql(GetParam() == "sqlite" ? "CREATE TABLE restored_backups (user_id TEXT PRIMARY KEY, data TEXT NOT NULL, "
                                      "saved_at INTEGER NOT NULL, restored_at INTEGER NOT NULL)"
                                    : "CREATE TABLE restored_backups (user_id TEXT PRIMARY KEY, data TEXT NOT NULL, "
                                      "saved_at BIGINT NOT NULL, restored_at BIGINT NOT NULL)");
    db_->sql("DELETE FROM backups WHERE user_id = 'kim'");
    db_->sql(
        "INSERT INTO restored_backups VALUES ('kim', '{\"game_money\":\"5\",\"coffer_money\":\"\",\"item\":0}', 1, 2)");
    db_->sql("INSERT INTO meta (key, value) VALUES ('schema_version', 2)");
    start();
    ASSERT_EQ(schemaLines_.size(), 1u);
    EXPECT_NE(schemaLines_[0].find("from version 2 to 3"), std::string::npos) << schemaLines_[0];
    EXPECT_EQ(storedVersion(), 3);
    for (const char* token : {"", "any"}) {
        Answer a = post("velmora/game_data_load.php", json{{"user_id", "kim"}, {"restore_token", token}}, "secret-kim");
        EXPECT_EQ(a.code(), "300") << token;
        EXPECT_EQ(a.data()["restored_at"], 2) << token;
    }
}

TEST_P(SchemaSteps, ANewDatabaseStartsAtTheCurrentVersionWithoutAStepLine) {
    start();
    EXPECT_TRUE(schemaLines_.empty());
    EXPECT_EQ(storedVersion(), 3);
}

// Every table's columns (name, type, default, nullability) and every index, as the engine reports
// them, one line each in a fixed order.
std::vector<std::string> shapeOf(const std::string& engine, const std::string& target) {
    auto c = engine == "sqlite" ? openSqlite(target) : openPostgres(target);
    std::vector<std::string> lines;
    auto add = [&](const std::vector<SqlRow>& rows) {
        for (const auto& r : rows) {
            std::string line;
            for (const auto& v : r) line += v.value_or("NULL") + "|";
            lines.push_back(line);
        }
    };
    if (engine == "sqlite") {
        add(
            c->query("SELECT m.name, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk FROM sqlite_master m, "
                     "pragma_table_info(m.name) p WHERE m.type = 'table' ORDER BY m.name, p.name"));
        add(
            c->query("SELECT m.name, i.name, i.\"unique\", i.partial FROM sqlite_master m, pragma_index_list(m.name) i "
                     "WHERE m.type = 'table' ORDER BY m.name, i.name"));
    } else {
        add(
            c->query("SELECT table_name, column_name, data_type, collation_name, column_default, is_nullable "
                     "FROM information_schema.columns WHERE table_schema = current_schema() ORDER BY 1, 2"));
        add(
            c->query("SELECT replace(indexdef, schemaname || '.', '') FROM pg_indexes "
                     "WHERE schemaname = current_schema() ORDER BY 1"));
        add(
            c->query("SELECT sequence_name FROM information_schema.sequences "
                     "WHERE sequence_schema = current_schema() ORDER BY 1"));
        add(
            c->query("SELECT p.proname, p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                     "WHERE n.nspname = current_schema() ORDER BY 1"));
    }
    return lines;
}

TEST_P(SchemaSteps, AnUpgradedDatabaseHasTheShapeOfANewOne) {
    db_->sql(fixtureText(GetParam()));
    start();
    stop();
    TestDatabase fresh(GetParam());
    ServerOptions o;
    o.db = fresh.target();
    o.config = config_;
    o.log = [](const std::string&) {};
    { HttpServer made(o); }
    auto upgraded = shapeOf(GetParam(), db_->target());
    auto created = shapeOf(GetParam(), fresh.target());
    EXPECT_GT(created.size(), 30u);
    EXPECT_EQ(upgraded, created);
}

TEST_P(SchemaSteps, ADatabaseOfANewerServerIsRefusedUntouched) {
    db_->sql(fixtureText(GetParam()));
    db_->sql("INSERT INTO meta (key, value) VALUES ('schema_version', 99)");
    ServerOptions o;
    o.db = db_->target();
    o.config = config_;
    o.log = [](const std::string&) {};
    try {
        HttpServer refused(o);
        ADD_FAILURE() << "a database of schema 99 was opened";
    } catch (const std::runtime_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("schema version 99"), std::string::npos) << what;
        EXPECT_NE(what.find("newer velmora-server"), std::string::npos) << what;
    }
    EXPECT_EQ(storedVersion(), 99);
}

VELMORA_BOTH_ENGINES(SchemaSteps);

}  // namespace
}  // namespace velmora::server::testing
