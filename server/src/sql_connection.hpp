#pragma once
// The small piece of SQL both storage engines share: statements written once with $1, $2 …
// parameters, always prepared, each connection used by one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace velmora::server {

using SqlParam = std::variant<std::nullptr_t, std::string, std::int64_t>;
using SqlRow = std::vector<std::optional<std::string>>;

class SqlError : public std::runtime_error {
public:
    SqlError(const std::string& what, bool retryable) : std::runtime_error(what), retryable_(retryable) {}
    // The transaction lost a race (busy database, serialization failure, lost connection) and may
    // simply be run again.
    bool retryable() const { return retryable_; }

private:
    bool retryable_;
};

class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // Returns the number of rows changed.
    virtual std::int64_t execute(const std::string& sql, const std::vector<SqlParam>& params = {}) = 0;
    // Plain text without parameters (schema statements), never with outside input.
    virtual void script(const std::string& sql) = 0;

    // `durable` false: the commit may be lost in a crash of the machine (never half-applied), and
    // does not wait for the disk. Used for the ranking, which every lobby start reports again.
    virtual void beginWrite(bool durable = true) = 0;
    virtual void beginRead() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // Locks the whole ranking (seeding, bulk filling) against every change of it.
    virtual void lockWholeRanking() = 0;
    // The next number of the order in which scores are reached (increasing; gaps allowed).
    virtual std::uint64_t nextReachSeq() = 0;
    virtual bool postgres() const = 0;
};

std::unique_ptr<SqlConnection> openSqlite(const std::string& path);
std::unique_ptr<SqlConnection> openPostgres(const std::string& url);

}  // namespace velmora::server
