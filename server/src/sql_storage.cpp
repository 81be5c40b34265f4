// The storage over either SQL engine. The statements are the same text on both; only the schema's
// column types and the ranking lock differ.
//
// Ranking without scanning the table: every ranked player has one rank key (money zero-padded,
// then the inverted order in which the money was reached), unique and indexed, so the best player
// has the largest key and neighbours are one index step away. A player's rank is one plus the
// number of keys above theirs. That count is kept cheap by rank blocks: the key space is cut into
// consecutive blocks, each holding 512 to 1024 players, and each block row keeps its count. The
// rank is the sum of the counts of the blocks above the player's block (a few hundred small rows
// for a million players) plus an index count inside one block (at most 1024 keys). A block that
// grows past 1024 is split at its middle key; an emptied block is removed. A change locks the
// blocks it touches (SQLite has one writer anyway; PostgreSQL takes a transaction lock per block, in
// key order, and checks after locking that the block still covers the key), so the counts always
// match the rows while changes in different blocks run side by side.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <type_traits>

#include "money_text.hpp"
#include "sql_connection.hpp"
#include "storage.hpp"

namespace velmora::server {
namespace {

constexpr std::int64_t BLOCK_SPLIT = 1024;  // a block with more players than this is split
constexpr std::int64_t BLOCK_HALF = 512;

std::int64_t toInt(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }

const char* SQLITE_SCHEMA = R"(
CREATE TABLE IF NOT EXISTS members (
  user_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, phone_model TEXT NOT NULL, game_version TEXT NOT NULL,
  store TEXT NOT NULL, secret_hash TEXT NOT NULL, first_seen INTEGER NOT NULL, last_seen INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ranking (
  user_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, rank_key TEXT NOT NULL UNIQUE,
  is_computer INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS rank_block (lower_key TEXT PRIMARY KEY, n INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS referrals (
  newcomer_id TEXT PRIMARY KEY, inviter_id TEXT NOT NULL, inviter_money TEXT NOT NULL,
  created INTEGER NOT NULL, collected INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS referrals_waiting ON referrals (inviter_id) WHERE collected = 0;
CREATE TABLE IF NOT EXISTS backups (user_id TEXT PRIMARY KEY, data TEXT NOT NULL, saved_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS restored_backups (
  user_id TEXT PRIMARY KEY, data TEXT NOT NULL, saved_at INTEGER NOT NULL, restored_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);
INSERT INTO meta (key, value) VALUES ('reach_seq', 0) ON CONFLICT DO NOTHING;
INSERT INTO rank_block (lower_key, n) VALUES ('', 0) ON CONFLICT DO NOTHING;
)";

const char* POSTGRES_SCHEMA = R"(
CREATE TABLE IF NOT EXISTS members (
  user_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, phone_model TEXT NOT NULL, game_version TEXT NOT NULL,
  store TEXT NOT NULL, secret_hash TEXT NOT NULL, first_seen BIGINT NOT NULL, last_seen BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS ranking (
  user_id TEXT PRIMARY KEY, user_name TEXT NOT NULL, rank_key TEXT COLLATE "C" NOT NULL UNIQUE,
  is_computer INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS rank_block (lower_key TEXT COLLATE "C" PRIMARY KEY, n BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS referrals (
  newcomer_id TEXT PRIMARY KEY, inviter_id TEXT NOT NULL, inviter_money TEXT NOT NULL,
  created BIGINT NOT NULL, collected INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS referrals_waiting ON referrals (inviter_id) WHERE collected = 0;
CREATE TABLE IF NOT EXISTS backups (user_id TEXT PRIMARY KEY, data TEXT NOT NULL, saved_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS restored_backups (
  user_id TEXT PRIMARY KEY, data TEXT NOT NULL, saved_at BIGINT NOT NULL, restored_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value BIGINT NOT NULL);
CREATE SEQUENCE IF NOT EXISTS reach_seq;
INSERT INTO rank_block (lower_key, n) VALUES ('', 0) ON CONFLICT DO NOTHING;
)";

class ConnectionPool {
public:
    ConnectionPool(std::string target, bool postgres, int size)
        : target_(std::move(target)), postgres_(postgres), size_(std::max(1, size)) {}

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> c) : pool_(pool), conn_(std::move(c)) {}
        ~Lease() { pool_.giveBack(std::move(conn_)); }
        SqlConnection& operator*() { return *conn_; }
        SqlConnection* operator->() { return conn_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<SqlConnection> conn_;
    };

    Lease take() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(c));
        }
        ++open_;
        lock.unlock();
        try {
            return Lease(*this, open());
        } catch (...) {
            std::lock_guard again(mutex_);
            --open_;
            cv_.notify_one();
            throw;
        }
    }

    std::uint64_t openCount() const {
        std::lock_guard lock(mutex_);
        return static_cast<std::uint64_t>(open_);
    }

    std::unique_ptr<SqlConnection> open() const {
        return postgres_ ? openPostgres(target_) : openSqlite(target_);
    }

private:
    void giveBack(std::unique_ptr<SqlConnection> c) {
        std::lock_guard lock(mutex_);
        if (c) idle_.push_back(std::move(c));
        else --open_;
        cv_.notify_one();
    }

    std::string target_;
    bool postgres_;
    int size_;
    int open_ = 0;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
};

class SqlStorage final : public Storage {
public:
    SqlStorage(const std::string& target, bool postgres, int connections)
        : pool_(target, postgres, connections), postgres_(postgres) {
        auto conn = pool_.take();
        if (postgres_) {
            // Several processes may start at once on one database: one creates the schema.
            conn->query("SELECT pg_advisory_lock(7305000)");
            try {
                conn->script(POSTGRES_SCHEMA);
            } catch (...) {
                conn->query("SELECT pg_advisory_unlock(7305000)");
                throw;
            }
            conn->query("SELECT pg_advisory_unlock(7305000)");
        } else {
            conn->script(SQLITE_SCHEMA);
        }
    }

    Access access(const std::string& userId, const std::string& secretHash) override {
        return transact(false, [&](SqlConnection& c) {
            auto rows = c.query("SELECT secret_hash FROM members WHERE user_id = $1", {userId});
            if (rows.empty()) return Access::Unknown;
            return (!secretHash.empty() && sameHash(*rows[0][0], secretHash)) ? Access::Granted : Access::Denied;
        });
    }

    std::optional<MemberRecord> member(const std::string& userId) override {
        return transact(false, [&](SqlConnection& c) -> std::optional<MemberRecord> {
            auto rows = c.query(
                "SELECT user_name, phone_model, game_version, store, first_seen, last_seen FROM members "
                "WHERE user_id = $1",
                {userId});
            if (rows.empty()) return std::nullopt;
            const auto& r = rows[0];
            return MemberRecord{userId, *r[0], *r[1], *r[2], *r[3], toInt(r[4]), toInt(r[5])};
        });
    }

    ReportResult reportMember(const MemberReport& m, const std::string& secretHash, std::int64_t now) override {
        return transact(true, [&](SqlConnection& c) {
            auto rows = c.query("SELECT secret_hash FROM members WHERE user_id = $1", {m.user_id});
            if (rows.empty()) {
                std::int64_t added = c.execute(
                    "INSERT INTO members (user_id, user_name, phone_model, game_version, store, secret_hash, "
                    "first_seen, last_seen) VALUES ($1, $2, $3, $4, $5, $6, $7, $7) ON CONFLICT DO NOTHING",
                    {m.user_id, m.user_name, m.phone_model, m.game_version, m.store, secretHash, now});
                if (added == 1) return ReportResult::Created;
                rows = c.query("SELECT secret_hash FROM members WHERE user_id = $1", {m.user_id});
            }
            if (rows.empty() || !sameHash(*rows[0][0], secretHash)) return ReportResult::Denied;
            c.execute(
                "UPDATE members SET user_name = $2, phone_model = $3, game_version = $4, store = $5, "
                "last_seen = $6 WHERE user_id = $1",
                {m.user_id, m.user_name, m.phone_model, m.game_version, m.store, now});
            c.execute("UPDATE ranking SET user_name = $2 WHERE user_id = $1", {m.user_id, m.user_name});
            return ReportResult::Updated;
        });
    }

    RankPlace submitScore(const std::string& userId, const std::string& scoreDigits) override {
        std::string lastKey = rankKeyLast(scoreDigits);
        // Most reports repeat the stored money: answered from a read snapshot, without the lock.
        auto unchanged = transact(false, [&](SqlConnection& c) -> std::optional<RankPlace> {
            if (userId.empty()) return placeOf(c, lastKey, std::nullopt);
            auto rows = c.query(
                "SELECT m.user_name, r.rank_key FROM members m LEFT JOIN ranking r ON r.user_id = m.user_id "
                "WHERE m.user_id = $1",
                {userId});
            if (rows.empty()) return placeOf(c, lastKey, std::nullopt);
            if (rows[0][1] && sameScore(*rows[0][1], lastKey)) return placeOf(c, *rows[0][1], *rows[0][0]);
            return std::nullopt;
        });
        if (unchanged) return *unchanged;

        return transact(true, [&](SqlConnection& c) {
            auto rows = c.query(
                "SELECT m.user_name, r.rank_key FROM members m LEFT JOIN ranking r ON r.user_id = m.user_id "
                "WHERE m.user_id = $1",
                {userId});
            if (rows.empty()) return placeOf(c, lastKey, std::nullopt);
            const std::string name = *rows[0][0];
            const std::optional<std::string> oldKey = rows[0][1];
            if (oldKey && sameScore(*oldKey, lastKey)) return placeOf(c, *oldKey, name);
            std::string key = rankKey(scoreDigits, c.nextReachSeq());
            // Lock the blocks of the old and the new key, the lower one first.
            std::optional<Block> oldBlock, newBlock;
            if (oldKey && *oldKey < key) oldBlock = lockedBlockOf(c, *oldKey);
            newBlock = lockedBlockOf(c, key);
            if (oldKey && *oldKey > key) oldBlock = lockedBlockOf(c, *oldKey);
            if (oldKey) {
                c.execute("UPDATE ranking SET rank_key = $2, user_name = $3 WHERE user_id = $1", {userId, key, name});
            } else {
                c.execute("INSERT INTO ranking (user_id, user_name, rank_key) VALUES ($1, $2, $3)", {userId, name, key});
            }
            if (oldBlock && oldBlock->lower == newBlock->lower) {
                // Moving inside one block changes no count.
            } else {
                if (oldBlock) blockRemove(c, *oldBlock);
                blockAdd(c, *newBlock);
            }
            return placeOf(c, key, name);
        }, /*durable=*/false);
    }

    RankList topRanks(const std::string& userId, int limit) override {
        return transact(false, [&](SqlConnection& c) {
            RankList list;
            auto rows = c.query("SELECT user_name, rank_key FROM ranking ORDER BY rank_key DESC LIMIT $1",
                                {static_cast<std::int64_t>(limit)});
            std::uint64_t rank = 0;
            for (const auto& r : rows) list.top.push_back(RankEntry{++rank, *r[0], scoreOfRankKey(*r[1])});
            if (!userId.empty()) {
                auto mine = c.query("SELECT user_name, rank_key FROM ranking WHERE user_id = $1", {userId});
                if (!mine.empty()) {
                    list.mine = RankEntry{countAbove(c, *mine[0][1]) + 1, *mine[0][0], scoreOfRankKey(*mine[0][1])};
                }
            }
            return list;
        });
    }

    std::uint64_t rankedCount() override {
        return transact(false, [&](SqlConnection& c) {
            return static_cast<std::uint64_t>(toInt(c.query("SELECT COALESCE(SUM(n), 0) FROM rank_block")[0][0]));
        });
    }

    ReferralResult registerReferral(const std::string& newcomerId, const std::string& inviterId,
                                    const std::string& inviterMoney, std::int64_t now,
                                    std::int64_t windowSeconds) override {
        return transact(true, [&](SqlConnection& c) {
            if (c.query("SELECT 1 FROM members WHERE user_id = $1", {inviterId}).empty()) {
                return ReferralResult::InviterUnknown;
            }
            // Two players registering each other at the same moment would both pass the check below:
            // on PostgreSQL both members' rows are locked first, in id order (SQLite has one writer).
            if (c.postgres()) {
                c.query("SELECT 1 FROM members WHERE user_id IN ($1, $2) ORDER BY user_id FOR UPDATE",
                        {newcomerId, inviterId});
            }
            if (!c.query("SELECT 1 FROM referrals WHERE newcomer_id = $1", {newcomerId}).empty()) {
                return ReferralResult::AlreadyRegistered;
            }
            if (!c.query("SELECT 1 FROM referrals WHERE newcomer_id = $1 AND inviter_id = $2", {inviterId, newcomerId})
                     .empty()) {
                return ReferralResult::InvitedByNewcomer;
            }
            auto first = c.query("SELECT first_seen FROM members WHERE user_id = $1", {newcomerId});
            if (first.empty() || now - toInt(first[0][0]) > windowSeconds) return ReferralResult::TooLate;
            std::int64_t added = c.execute(
                "INSERT INTO referrals (newcomer_id, inviter_id, inviter_money, created) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT DO NOTHING",
                {newcomerId, inviterId, inviterMoney, now});
            return added == 1 ? ReferralResult::Registered : ReferralResult::AlreadyRegistered;
        });
    }

    std::vector<std::string> collectRewards(const std::string& inviterId) override {
        return transact(true, [&](SqlConnection& c) {
            auto rows = c.query(
                "UPDATE referrals SET collected = 1 WHERE inviter_id = $1 AND collected = 0 RETURNING inviter_money",
                {inviterId});
            std::vector<std::string> money;
            for (const auto& r : rows) money.push_back(*r[0]);
            return money;
        });
    }

    BackupStoreResult storeBackupIfAbsent(const std::string& userId, const std::string& data,
                                          std::int64_t now) override {
        return transact(true, [&](SqlConnection& c) {
            std::int64_t added = c.execute(
                "INSERT INTO backups (user_id, data, saved_at) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                {userId, data, now});
            return added == 1 ? BackupStoreResult::Stored : BackupStoreResult::Exists;
        });
    }

    void storeBackup(const std::string& userId, const std::string& data, std::int64_t now) override {
        transact(true, [&](SqlConnection& c) {
            c.execute(
                "INSERT INTO backups (user_id, data, saved_at) VALUES ($1, $2, $3) ON CONFLICT (user_id) "
                "DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at",
                {userId, data, now});
            return 0;
        });
    }

    std::optional<std::string> loadBackup(const std::string& userId) override {
        return transact(false, [&](SqlConnection& c) -> std::optional<std::string> {
            auto rows = c.query("SELECT data FROM backups WHERE user_id = $1", {userId});
            if (rows.empty()) return std::nullopt;
            return *rows[0][0];
        });
    }

    // The DELETE is the one step that decides who takes the copy: a second restore at the same moment
    // waits for the first one's row lock (PostgreSQL) or for the one writer (SQLite), then deletes
    // nothing and finds the taken copy instead.
    BackupTake takeBackup(const std::string& userId, std::int64_t now) override {
        return transact(true, [&](SqlConnection& c) {
            BackupTake take;
            auto rows = c.query("DELETE FROM backups WHERE user_id = $1 RETURNING data, saved_at", {userId});
            if (!rows.empty()) {
                take.data = *rows[0][0];
                c.execute(
                    "INSERT INTO restored_backups (user_id, data, saved_at, restored_at) VALUES ($1, $2, $3, $4) "
                    "ON CONFLICT (user_id) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at, "
                    "restored_at = excluded.restored_at",
                    {userId, *take.data, toInt(rows[0][1]), now});
                return take;
            }
            auto taken = c.query("SELECT restored_at FROM restored_backups WHERE user_id = $1", {userId});
            if (!taken.empty()) take.takenAt = toInt(taken[0][0]);
            return take;
        });
    }

    bool seedComputerPlayers(const std::vector<ComputerPlayer>& players) override {
        return transact(true, [&](SqlConnection& c) {
            c.lockWholeRanking();
            if (!c.query("SELECT 1 FROM meta WHERE key = 'seeded'").empty()) return false;
            for (const auto& p : players) {
                std::string key = rankKey(p.score, c.nextReachSeq());
                c.execute(
                    "INSERT INTO ranking (user_id, user_name, rank_key, is_computer) VALUES ($1, $2, $3, 1) "
                    "ON CONFLICT DO NOTHING",
                    {p.user_id, p.user_name, key});
            }
            rebuildBlocks(c);
            c.execute("INSERT INTO meta (key, value) VALUES ('seeded', 1)");
            return true;
        });
    }

    void bulkLoad(const std::vector<BulkPlayer>& players, std::int64_t now) override {
        transact(true, [&](SqlConnection& c) {
            c.lockWholeRanking();
            for (const auto& p : players) {
                c.execute(
                    "INSERT INTO members (user_id, user_name, phone_model, game_version, store, secret_hash, "
                    "first_seen, last_seen) VALUES ($1, $2, '', '', '', $3, $4, $4) ON CONFLICT DO NOTHING",
                    {p.user_id, p.user_name, p.secret_hash, now});
                c.execute(
                    "INSERT INTO ranking (user_id, user_name, rank_key) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                    {p.user_id, p.user_name, rankKey(p.score, c.nextReachSeq())});
            }
            rebuildBlocks(c);
            return 0;
        });
    }

    bool ping() override {
        try {
            // A statement on one of the server's own tables: a database that lost them does not answer.
            return transact(false, [](SqlConnection& c) { return !c.query("SELECT COUNT(*) FROM meta").empty(); });
        } catch (const std::exception&) {
            return false;
        }
    }

    std::uint64_t databaseErrors() const override { return errors_; }
    std::uint64_t databaseConnections() const override { return pool_.openCount(); }

private:
    template <class F>
    auto transact(bool write, F&& body, bool durable = true) -> std::invoke_result_t<F&, SqlConnection&> {
        for (int attempt = 0;; ++attempt) {
            auto conn = [&] {
                try {
                    return pool_.take();
                } catch (const SqlError&) {
                    ++errors_;  // the database cannot be reached at all
                    throw;
                }
            }();
            try {
                if (write) conn->beginWrite(durable);
                else conn->beginRead();
                auto result = body(*conn);
                conn->commit();
                return result;
            } catch (const SqlError& e) {
                ++errors_;
                conn->rollback();
                if (!e.retryable() || attempt >= 4) throw;
            } catch (...) {
                conn->rollback();
                throw;
            }
        }
    }

    static bool sameHash(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        unsigned char diff = 0;
        for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
        return diff == 0;
    }

    static bool sameScore(const std::string& keyA, const std::string& keyB) {
        return keyA.compare(0, SCORE_KEY_DIGITS, keyB, 0, SCORE_KEY_DIGITS) == 0;
    }

    struct Block {
        std::string lower;
        std::int64_t n = 0;
        std::optional<std::string> upper;  // lower key of the next block; none for the top block
    };

    // The block holding `key` (the one with the largest lower key not above it) and the next one.
    static Block blockOf(SqlConnection& c, const std::string& key) {
        auto rows = c.query(
            "SELECT b.lower_key, b.n, (SELECT MIN(x.lower_key) FROM rank_block x WHERE x.lower_key > b.lower_key) "
            "FROM rank_block b WHERE b.lower_key <= $1 ORDER BY b.lower_key DESC LIMIT 1",
            {key});
        return Block{*rows.at(0)[0], toInt(rows.at(0)[1]), rows.at(0)[2]};
    }

    // The block holding `key`, locked: after the lock the block is looked up again, since a change
    // that held the lock before may have split or removed it.
    static Block lockedBlockOf(SqlConnection& c, const std::string& key) {
        Block b = blockOf(c, key);
        if (!c.postgres()) return b;
        for (;;) {
            c.lockRankBlock(b.lower);
            Block again = blockOf(c, key);
            if (again.lower == b.lower) return again;
            b = again;
        }
    }

    // Keys are digits only, so ':' (the character after '9') stands above every key.
    static constexpr const char* ABOVE_ALL_KEYS = ":";

    static std::uint64_t countAbove(SqlConnection& c, const std::string& key) {
        Block b = blockOf(c, key);
        auto rows = c.query(
            "SELECT (SELECT COALESCE(SUM(n), 0) FROM rank_block WHERE lower_key > $2) + "
            "(SELECT COUNT(*) FROM ranking WHERE rank_key > $1 AND rank_key < $3)",
            {key, b.lower, b.upper.value_or(ABOVE_ALL_KEYS)});
        return static_cast<std::uint64_t>(toInt(rows.at(0)[0]));
    }

    // Counts the new key into its (locked) block; a block grown past the limit is split at its
    // middle key.
    static void blockAdd(SqlConnection& c, const Block& b) {
        c.execute("UPDATE rank_block SET n = n + 1 WHERE lower_key = $1", {b.lower});
        std::int64_t n = b.n + 1;
        if (n <= BLOCK_SPLIT) return;
        auto middle = c.query(
            "SELECT rank_key FROM ranking WHERE rank_key >= $1 AND rank_key < $2 ORDER BY rank_key LIMIT 1 OFFSET $3",
            {b.lower, b.upper.value_or(ABOVE_ALL_KEYS), BLOCK_HALF});
        if (middle.empty()) return;
        c.execute("INSERT INTO rank_block (lower_key, n) VALUES ($1, $2)", {*middle[0][0], n - BLOCK_HALF});
        c.execute("UPDATE rank_block SET n = $2 WHERE lower_key = $1", {b.lower, BLOCK_HALF});
    }

    static void blockRemove(SqlConnection& c, const Block& b) {
        if (b.n <= 1 && !b.lower.empty()) {
            c.execute("DELETE FROM rank_block WHERE lower_key = $1", {b.lower});
        } else {
            c.execute("UPDATE rank_block SET n = n - 1 WHERE lower_key = $1", {b.lower});
        }
    }

    // Recounts every block from the ranking (a full walk: only after seeding or bulk filling).
    static void rebuildBlocks(SqlConnection& c) {
        c.execute("DELETE FROM rank_block");
        auto keys = c.query("SELECT rank_key FROM ranking ORDER BY rank_key");
        std::string lower;
        std::int64_t n = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (n == BLOCK_HALF + BLOCK_HALF / 2) {
                c.execute("INSERT INTO rank_block (lower_key, n) VALUES ($1, $2)", {lower, n});
                lower = *keys[i][0];
                n = 0;
            }
            ++n;
        }
        c.execute("INSERT INTO rank_block (lower_key, n) VALUES ($1, $2)", {lower, n});
    }

    RankPlace placeOf(SqlConnection& c, const std::string& key, const std::optional<std::string>& name) {
        RankPlace place;
        std::uint64_t rank = countAbove(c, key) + 1;
        place.mine = RankEntry{rank, name.value_or(""), scoreOfRankKey(key)};
        // The neighbours: one index step up and one down.
        auto rows = c.query(
            "SELECT * FROM (SELECT 1, user_name, rank_key FROM ranking WHERE rank_key > $1 ORDER BY rank_key LIMIT 1) up "
            "UNION ALL "
            "SELECT * FROM (SELECT 0, user_name, rank_key FROM ranking WHERE rank_key < $1 ORDER BY rank_key DESC "
            "LIMIT 1) down",
            {key});
        for (const auto& r : rows) {
            if (*r[0] == "1") place.above = RankEntry{rank - 1, *r[1], scoreOfRankKey(*r[2])};
            else place.below = RankEntry{rank + 1, *r[1], scoreOfRankKey(*r[2])};
        }
        return place;
    }

    ConnectionPool pool_;
    bool postgres_;
    std::atomic<std::uint64_t> errors_{0};
};

}  // namespace

std::unique_ptr<Storage> openStorage(const std::string& target, int connections) {
    bool postgres = target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0;
    if (target.empty()) throw std::runtime_error("no database given");
    try {
        return std::make_unique<SqlStorage>(target, postgres, connections);
    } catch (const SqlError& e) {
        throw std::runtime_error(e.what());
    }
}

}  // namespace velmora::server
