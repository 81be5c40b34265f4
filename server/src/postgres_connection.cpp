/*
 * Runs SQL on one PostgreSQL session through libpq. query and execute go through run, which
 * prepares a statement the first time its text is seen and reuses it by name later; script sends
 * plain text and also carries the transaction commands. Each of these passes its result to check,
 * which turns a failure into an SqlError saying whether a retry makes sense, and reconnects if the
 * session was lost. The session and the name map have no lock, so a connection serves one thread
 * at a time.
 */
#include <libpq-fe.h>

#include <cstring>
#include <string>
#include <unordered_map>

#include "sql_connection.hpp"

namespace velmora::server {
namespace {

// Removes the password from a connection address before it goes into a message.
std::string withoutPassword(const std::string& url) {
    auto scheme = url.find("://");
    auto at = url.find('@');
    if (scheme == std::string::npos || at == std::string::npos || at < scheme) return url;
    // The search starts behind "://" so that the scheme's own colon is not found. A colon after
    // the '@' belongs to the port, which means there is no password to cut out.
    auto colon = url.find(':', scheme + 3);
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, colon) + ":***" + url.substr(at);
}

class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) : url_(url) {
        conn_ = PQconnectdb(url.c_str());
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            std::string msg = conn_ ? PQerrorMessage(conn_) : "out of memory";
            // A constructor that throws gets no destructor call, so the handle is freed here,
            // after its message has been copied.
            PQfinish(conn_);
            conn_ = nullptr;
            while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
            throw SqlError("cannot open the PostgreSQL database " + withoutPassword(url) + ": " + msg, false);
        }
        // libpq prints server notices to stderr by default; this empty handler drops them.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }

    ~PostgresConnection() override { PQfinish(conn_); }

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlParam>& params) override {
        PGresult* res = run(sql, params);
        std::vector<SqlRow> rows;
        int n = PQntuples(res), cols = PQnfields(res);
        rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            SqlRow row;
            row.reserve(cols);
            for (int c = 0; c < cols; ++c) {
                // PQgetvalue gives an empty string for NULL as well, so only this test keeps the
                // two apart.
                if (PQgetisnull(res, r, c)) {
                    row.emplace_back(std::nullopt);
                } else {
                    row.emplace_back(std::string(PQgetvalue(res, r, c), PQgetlength(res, r, c)));
                }
            }
            rows.push_back(std::move(row));
        }
        PQclear(res);
        return rows;
    }

    std::int64_t execute(const std::string& sql, const std::vector<SqlParam>& params) override {
        PGresult* res = run(sql, params);
        const char* tuples = PQcmdTuples(res);
        // Commands that do not count rows give an empty text, on which stoll would throw; an
        // update of three rows gives "3".
        std::int64_t n = (tuples && *tuples) ? std::stoll(tuples) : 0;
        PQclear(res);
        return n;
    }

    void script(const std::string& sql) override {
        PGresult* res = PQexec(conn_, sql.c_str());
        check(res, sql);
        PQclear(res);
    }

    // SET LOCAL ends with the transaction, so the next one is durable again unless it asks
    // otherwise. Without durability a commit returns before its log reaches the disk, and a server
    // crash can lose the latest ones. Two statements in one text work because script uses PQexec;
    // a prepared statement holds only one.
    void beginWrite(bool durable) override { script(durable ? "BEGIN" : "BEGIN; SET LOCAL synchronous_commit TO OFF"); }
    // One snapshot for the whole read, so a rank and the counts it is made of agree.
    void beginRead() override { script("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }
    void commit() override { script("COMMIT"); }
    void rollback() override {
        // A lost session has no transaction left to undo, and an idle one has none open. The
        // result below is not checked, so a failed ROLLBACK does not throw over the error being
        // handled.
        if (PQstatus(conn_) != CONNECTION_OK) return;
        if (PQtransactionStatus(conn_) == PQTRANS_IDLE) return;
        PGresult* res = PQexec(conn_, "ROLLBACK");
        PQclear(res);
    }
    // Needs an open transaction and holds until it ends. Other writers wait, while plain reads
    // still go through.
    void lockWholeRanking() override { script("LOCK TABLE rank_block, ranking IN EXCLUSIVE MODE"); }
    // A sequence hands out numbers without a row lock, so concurrent changes do not queue on it.
    std::uint64_t nextReachSeq() override {
        auto rows = query("SELECT nextval('reach_seq')", {});
        // nextval is not undone by a rollback, so numbers can have gaps but do not repeat.
        return std::stoull(*rows.at(0)[0]);
    }
    bool postgres() const override { return true; }

private:
    PGresult* run(const std::string& sql, const std::vector<SqlParam>& params) {
        auto it = names_.find(sql);
        if (it == names_.end()) {
            std::string name = "s" + std::to_string(names_.size());
            PGresult* prep = PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(params.size()), nullptr);
            // The name is stored only after this check, so a statement that failed to prepare is
            // prepared again next time.
            check(prep, sql);
            PQclear(prep);
            it = names_.emplace(sql, name).first;
        }
        // texts owns the bytes that values points to. It has its full size from the start, so the
        // pointers stay valid until the call returns. A parameter that is neither text nor integer
        // keeps its null pointer and is sent as NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* s = std::get_if<std::string>(&params[i])) {
                texts[i] = *s;
                values[i] = texts[i].c_str();
            } else if (const auto* v = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*v);
                values[i] = texts[i].c_str();
            }
        }
        PGresult* res = PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()), values.data(),
                                       nullptr, nullptr, 0);
        check(res, sql);
        return res;
    }

    // Frees the result itself before throwing, so callers clear only results that passed.
    void check(PGresult* res, const std::string& sql) {
        ExecStatusType st = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return;
        std::string msg = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        // 40001 is a serialization failure and 40P01 a deadlock; the server has aborted the
        // transaction, and running it again can succeed. state points into the result, so it is
        // read before PQclear.
        bool retry = state && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
        PQclear(res);
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The server went away: connect again; prepared statements died with the old session.
            PQreset(conn_);
            // Names are numbered by the map's size, so they start again at s0, which the new
            // session does not have yet.
            names_.clear();
            retry = true;
        }
        while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
        throw SqlError("PostgreSQL: " + msg + " in: " + sql, retry);
    }

    std::string url_;
    PGconn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> names_;
};

}  // namespace

std::unique_ptr<SqlConnection> openPostgres(const std::string& url) {
    return std::make_unique<PostgresConnection>(url);
}

}  // namespace velmora::server
