#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "sql_connection.hpp"

namespace velmora::server {
namespace {

class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        // NOMUTEX turns off SQLite's per-connection locking, so two threads must not use this
        // object at the same time.
        int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) {
            // A failed open can still yield a handle, which owns the message text, so the text is
            // copied before the close.
            std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqlError("cannot open the SQLite database " + path + ": " + msg, false);
        }
        sqlite3_busy_timeout(db_, 5000);
        try {
            // A file that is not a database fails here, on the first read.
            script("PRAGMA journal_mode=WAL");
            // Every answer of "stored" must survive a crash: the game resets its own progress on it.
            script("PRAGMA synchronous=FULL");
        } catch (const SqlError& e) {
            // The destructor does not run when a constructor throws, so the handle must be closed
            // here.
            sqlite3_close(db_);
            db_ = nullptr;
            throw SqlError("cannot open the SQLite database " + path + ": " + e.what(), false);
        }
    }

    ~SqliteConnection() override {
        // Statements go first: sqlite3_close refuses with SQLITE_BUSY while any remain, and the
        // handle would stay open.
        for (auto& [sql, prepared] : statements_) sqlite3_finalize(prepared.stmt);
        sqlite3_close(db_);
    }

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlParam>& params) override {
        sqlite3_stmt* stmt = prepare(sql, params);
        std::vector<SqlRow> rows;
        for (;;) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW) {
                int n = sqlite3_column_count(stmt);
                SqlRow row;
                row.reserve(n);
                for (int i = 0; i < n; ++i) {
                    if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                        row.emplace_back(std::nullopt);
                    } else {
                        // Converts the value to text, so an integer 42 arrives as "42". The byte
                        // count is asked for after this conversion and keeps embedded zero bytes.
                        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                        row.emplace_back(std::string(text, sqlite3_column_bytes(stmt, i)));
                    }
                }
                rows.push_back(std::move(row));
            } else if (rc == SQLITE_DONE) {
                break;
            } else {
                finish(stmt);
                fail(rc, sql);
            }
        }
        // Without the reset, the cached statement could not take new bindings on its next use.
        finish(stmt);
        return rows;
    }

    std::int64_t execute(const std::string& sql, const std::vector<SqlParam>& params) override {
        query(sql, params);
        return sqlite3_changes64(db_);
    }

    void script(const std::string& sql) override {
        char* err = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            throw SqlError(msg, rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        }
    }

    void beginWrite(bool durable) override {
        // In WAL mode NORMAL skips the sync at commit; the database stays consistent after a crash.
        if (durable != durable_) {
            script(durable ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
            durable_ = durable;
        }
        // IMMEDIATE takes the write lock now, so waiting for another writer happens here and not
        // at the first write.
        query("BEGIN IMMEDIATE", {});  // prepared once, like every statement: no parsing per request
    }
    void beginRead() override { query("BEGIN", {}); }
    void commit() override { query("COMMIT", {}); }
    void rollback() override {
        // SQLite ends the transaction itself on some errors; autocommit is then back on and there
        // is nothing to undo. The result is ignored, so this does not throw.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Nothing to do: SQLite admits one writer at a time, so beginWrite already keeps others out.
    void lockWholeRanking() override {}
    std::uint64_t nextReachSeq() override {
        // Increments and reads in one statement: a stored 41 becomes 42 and 42 is returned.
        // Without the reach_seq row, at(0) throws.
        auto rows = query("UPDATE meta SET value = value + 1 WHERE key = 'reach_seq' RETURNING value", {});
        return std::stoull(*rows.at(0)[0]);
    }
    bool postgres() const override { return false; }

private:
    // A statement prepared once per connection, with where each of its $N parameters binds.
    struct Prepared {
        sqlite3_stmt* stmt = nullptr;
        std::vector<int> slot;  // slot[N - 1]: the bind index of $N, 0 when the statement lacks it
    };

    sqlite3_stmt* prepare(const std::string& sql, const std::vector<SqlParam>& params) {
        Prepared& p = statements_[sql];
        if (!p.stmt) {
            int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                        &p.stmt, nullptr);
            if (rc != SQLITE_OK) {
                // Drops the empty entry that the lookup above created.
                statements_.erase(sql);
                fail(rc, sql);
            }
            // SQLite numbers named parameters by first appearance. For "a = $2 AND b = $1", $2 has
            // index 1 and $1 has index 2, so slot becomes {2, 1}.
            for (int index = 1; index <= sqlite3_bind_parameter_count(p.stmt); ++index) {
                const char* name = sqlite3_bind_parameter_name(p.stmt, index);
                int n = name && name[0] == '$' ? std::atoi(name + 1) : 0;
                if (n <= 0) continue;
                if (p.slot.size() < static_cast<std::size_t>(n)) p.slot.resize(static_cast<std::size_t>(n), 0);
                p.slot[static_cast<std::size_t>(n) - 1] = index;
            }
        }
        sqlite3_stmt* stmt = p.stmt;
        for (std::size_t i = 0; i < params.size(); ++i) {
            int index = i < p.slot.size() ? p.slot[i] : 0;
            if (index == 0) continue;  // the statement does not use this parameter
            int rc = SQLITE_OK;
            if (const auto* s = std::get_if<std::string>(&params[i])) {
                // TRANSIENT makes SQLite copy the bytes, so the statement does not depend on the
                // caller's string.
                rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            } else if (const auto* v = std::get_if<std::int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(stmt, index, *v);
            } else {
                rc = sqlite3_bind_null(stmt, index);
            }
            if (rc != SQLITE_OK) {
                finish(stmt);
                fail(rc, sql);
            }
        }
        return stmt;
    }

    static void finish(sqlite3_stmt* stmt) {
        sqlite3_reset(stmt);
        // A reset alone keeps old values; clearing makes any parameter not bound next time NULL.
        sqlite3_clear_bindings(stmt);
    }

    [[noreturn]] void fail(int rc, const std::string& sql) {
        // Extended codes carry the primary one in the low byte: 517 & 0xff is 5, SQLITE_BUSY.
        int primary = rc & 0xff;
        throw SqlError(std::string("SQLite: ") + sqlite3_errmsg(db_) + " in: " + sql,
                       primary == SQLITE_BUSY || primary == SQLITE_LOCKED);
    }

    sqlite3* db_ = nullptr;
    bool durable_ = true;
    std::unordered_map<std::string, Prepared> statements_;
};

}  // namespace

std::unique_ptr<SqlConnection> openSqlite(const std::string& path) { return std::make_unique<SqliteConnection>(path); }

}  // namespace velmora::server
