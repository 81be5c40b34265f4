// The storage over either SQL engine. The statements are the same text on both; the schema is one
// description made into each engine's statements (sql_schema.cpp), and a ranking input is a
// database function on PostgreSQL and the server's own steps on SQLite.
//
// Ranking without scanning the table: every ranked player has one rank key (money zero-padded,
// then the inverted order in which the money was reached), unique and indexed, so the best player
// has the largest key and neighbours are one index step away. A player's rank is one plus the
// number of keys above theirs. That count is kept cheap by rank blocks: the key space is cut into
// consecutive blocks, each holding up to the split size of players (1024 on PostgreSQL, 256 on
// SQLite), and each block row keeps its count. The rank is the sum of the counts of the blocks above
// the player's block plus an index count inside one block. A block that grows past the split size is
// split at its middle key; an emptied block is removed. On PostgreSQL a change locks the blocks it
// touches (a transaction lock per block, in key order, checked after locking to still cover the
// key), so changes in different blocks run side by side; on SQLite the one writer keeps a copy of
// the block counts in memory, so the sum above needs no statement, and ranking inputs that arrive
// while it is busy are stored together in its next transaction (one commit for all of them).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>

#include "money_text.hpp"
#include "sql_connection.hpp"
#include "sql_schema.hpp"
#include "storage.hpp"

namespace velmora::server {
namespace {

// A block with more players than the split size is split in halves. PostgreSQL counts the blocks
// above a key in SQL (its ranking function holds the same numbers); the SQLite writer keeps the
// counts in memory, so smaller blocks there shorten the count inside one block for free.
constexpr std::int64_t POSTGRES_BLOCK_SPLIT = 1024;
constexpr std::int64_t SQLITE_BLOCK_SPLIT = 256;

// A NULL column reads as 0; text that is not a number makes stoll throw.
std::int64_t toInt(const std::optional<std::string>& v) { return v ? std::stoll(*v) : 0; }

class ConnectionPool {
public:
    // A size below 1 is raised to 1, or take would wait forever.
    ConnectionPool(std::string target, bool postgres, int size)
        : target_(std::move(target)), postgres_(postgres), size_(std::max(1, size)) {}

    // Holds one connection for a scope and returns it in the destructor, also when an exception
    // passes through. It keeps a reference to the pool, so the pool must outlive it.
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
        // The slot is counted before the lock is let go, so other threads cannot exceed size_
        // while this one is still connecting. With a size of 4 and 3 open, the count goes to 4 and
        // the next caller waits.
        ++open_;
        lock.unlock();
        try {
            return Lease(*this, open());
        } catch (...) {
            // No connection was made, so the slot is freed and one waiting thread is woken to try
            // for itself.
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

    std::unique_ptr<SqlConnection> open() const { return postgres_ ? openPostgres(target_) : openSqlite(target_); }

private:
    void giveBack(std::unique_ptr<SqlConnection> c) {
        std::lock_guard lock(mutex_);
        if (c)
            idle_.push_back(std::move(c));
        else
            --open_;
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
        if (!postgres_) {
            // SQLite has one writer at a time: every write goes through one connection, in turn, so
            // writers queue on a lock instead of the database's busy sleep, and its page cache stays
            // valid from one write to the next.
            writer_ = pool_.open();
            writer_->script("PRAGMA cache_size=-65536");
            bringSchemaForward(*writer_);
            // The write-ahead log is copied back into the database by a thread of its own, so that no
            // request waits for that copy and its sync while holding the writer. The writer checkpoints
            // only if that thread falls far behind.
            writer_->script("PRAGMA wal_autocheckpoint=20000");
            checkpointer_ = std::thread([this, c = std::shared_ptr<SqlConnection>(pool_.open())] {
                std::unique_lock lock(checkpointMutex_);
                while (!stopping_) {
                    checkpointCv_.wait_for(lock, std::chrono::milliseconds(100));
                    if (stopping_) break;
                    lock.unlock();
                    try {
                        c->script("PRAGMA wal_checkpoint(PASSIVE)");
                    } catch (const SqlError&) {
                        ++errors_;  // a busy moment: the next round copies what this one left
                    }
                    lock.lock();
                }
            });
            return;
        }
        auto conn = pool_.take();
        // Several processes may start at once on one database: one creates or upgrades the schema.
        conn->query("SELECT pg_advisory_lock(7305000)");
        try {
            bringSchemaForward(*conn);
        } catch (...) {
            conn->query("SELECT pg_advisory_unlock(7305000)");
            throw;
        }
        conn->query("SELECT pg_advisory_unlock(7305000)");
    }

    ~SqlStorage() override {
        if (checkpointer_.joinable()) {
            {
                std::lock_guard lock(checkpointMutex_);
                stopping_ = true;
            }
            checkpointCv_.notify_all();
            checkpointer_.join();
        }
    }

    std::optional<SchemaUpgrade> schemaUpgrade() const override { return upgrade_; }

    Access access(const std::string& userId, const std::string& secretHash) override {
        return transact(false, [&](SqlConnection& c) {
            auto rows = c.query("SELECT secret_hash FROM members WHERE user_id = $1", {userId});
            if (rows.empty()) return Access::Unknown;
            // sameHash finds two empty strings equal, so an empty hash is refused first.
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
        // What a report of a known member changes: what it sends again, and the name on its ranking row.
        auto refresh = [&](SqlConnection& c) {
            c.execute(
                "UPDATE members SET user_name = $2, phone_model = $3, game_version = $4, store = $5, "
                "last_seen = $6 WHERE user_id = $1",
                {m.user_id, m.user_name, m.phone_model, m.game_version, m.store, now});
            c.execute("UPDATE ranking SET user_name = $2 WHERE user_id = $1", {m.user_id, m.user_name});
            return ReportResult::Updated;
        };
        // A known member's report only refreshes what the next report sends again, so its commit
        // need not wait for the disk; creating a member binds the secret and does.
        auto known = transact(
            true,
            [&](SqlConnection& c) -> std::optional<ReportResult> {
                auto rows = c.query("SELECT secret_hash FROM members WHERE user_id = $1", {m.user_id});
                if (rows.empty()) return std::nullopt;
                if (!sameHash(*rows[0][0], secretHash)) return ReportResult::Denied;
                return refresh(c);
            },
            /*durable=*/false);
        if (known) return *known;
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
            return refresh(c);
        });
    }

    RankInputResult rankInput(const std::string& userId, const std::string& secretHash,
                              const std::string& scoreDigits) override {
        if (postgres_) return rankInputByFunction(userId, secretHash, rankKeyLast(scoreDigits));
        return rankInputInTurn(RankJob{userId, secretHash, scoreDigits, {}, {}, false, {}});
    }

    RankList topRanks(const std::string& userId, int limit) override {
        return transact(false, [&](SqlConnection& c) {
            RankList list;
            auto rows = c.query("SELECT user_name, rank_key FROM ranking ORDER BY rank_key DESC LIMIT $1",
                                {static_cast<std::int64_t>(limit)});
            // Keys are unique, so counting rows gives the ranks without ties: two players with
            // equal money still get, say, 4 and 5.
            std::uint64_t rank = 0;
            for (const auto& r : rows) list.top.push_back(RankEntry{++rank, *r[0], scoreOfRankKey(*r[1])});
            if (!userId.empty()) {
                // The caller's own entry is filled in even when it already stands in the top list;
                // an id without a rank leaves mine empty.
                auto mine = c.query("SELECT user_name, rank_key FROM ranking WHERE user_id = $1", {userId});
                if (!mine.empty()) {
                    list.mine = RankEntry{countAbove(c, *mine[0][1]) + 1, *mine[0][0], scoreOfRankKey(*mine[0][1])};
                }
            }
            return list;
        });
    }

    // Adds up the block counts instead of counting ranking rows. Computer players are included,
    // since rebuildBlocks counts them too.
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

    // Marking and reading are one statement, so a referral is handed out by a single call even
    // when two run at once. The list is returned after the commit; if that fails, the rows are
    // still waiting.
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
            // The primary key decides, with no look beforehand: an existing backup stays untouched
            // and the insert reports 0 rows.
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
            // transact keeps the body's result in a variable, so a body has to return some value.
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
    // nothing and finds the taken copy instead. The taken copy keeps its restore's token digest; only
    // a restore with that same token (the game sending again a restore whose answer it never got)
    // is given it again.
    BackupTake takeBackup(const std::string& userId, const std::string& tokenHash, std::int64_t now) override {
        return transact(true, [&](SqlConnection& c) {
            BackupTake take;
            // The same restore again gets the copy it took, even when a newer backup was stored since
            // (taking that one instead would drop the copy whose answer was lost); the newer one waits.
            if (!tokenHash.empty()) {
                auto again = c.query(
                    "SELECT data, restored_at FROM restored_backups WHERE user_id = $1 AND token_hash = $2",
                    {userId, tokenHash});
                if (!again.empty()) {
                    take.data = *again[0][0];
                    take.takenAt = toInt(again[0][1]);
                    take.again = true;
                    return take;
                }
            }
            auto rows = c.query("DELETE FROM backups WHERE user_id = $1 RETURNING data, saved_at", {userId});
            if (!rows.empty()) {
                take.data = *rows[0][0];
                c.execute(
                    "INSERT INTO restored_backups (user_id, data, saved_at, restored_at, token_hash) "
                    "VALUES ($1, $2, $3, $4, $5) "
                    "ON CONFLICT (user_id) DO UPDATE SET data = excluded.data, saved_at = excluded.saved_at, "
                    "restored_at = excluded.restored_at, token_hash = excluded.token_hash",
                    {userId, *take.data, toInt(rows[0][1]), now, tokenHash});
                return take;
            }
            auto taken = c.query("SELECT restored_at FROM restored_backups WHERE user_id = $1", {userId});
            if (!taken.empty()) take.takenAt = toInt(taken[0][0]);
            return take;
        });
    }

    bool seedComputerPlayers(const std::vector<ComputerPlayer>& players) override {
        return transact(true, [&](SqlConnection& c) {
            // The lock comes before the check. Of two processes seeding at once, the second waits,
            // then finds the mark and returns false.
            c.lockWholeRanking();
            if (!c.query("SELECT 1 FROM meta WHERE key = 'seeded'").empty()) return false;
            for (const auto& p : players) {
                std::string key = rankKey(p.score, c.nextReachSeq());
                // The id gets no members row here, and without one submitScore will not move its
                // key.
                c.execute(
                    "INSERT INTO ranking (user_id, user_name, rank_key, is_computer) VALUES ($1, $2, $3, 1) "
                    "ON CONFLICT DO NOTHING",
                    {p.user_id, p.user_name, key});
            }
            // The inserts above bypass blockAdd, so the counts are wrong until this recount. Rows,
            // counts and mark commit together; a seeding that fails leaves no mark and can run
            // again.
            rebuildBlocks(c);
            c.execute("INSERT INTO meta (key, value) VALUES ('seeded', 1)");
            return true;
        });
    }

    // Adds members and ranks that are absent; an id already present in a table keeps its row
    // there. It sets no mark, so it can run repeatedly.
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
            return transact(false, [](SqlConnection& c) {
                return !c.query("SELECT value FROM meta WHERE key = 'schema_version'").empty();
            });
        } catch (const std::exception&) {
            return false;
        }
    }

    std::uint64_t databaseErrors() const override { return errors_; }
    std::uint64_t databaseConnections() const override { return pool_.openCount() + (writer_ ? 1 : 0); }

private:
    // A ranking input waiting for the SQLite writer, on the stack of the request that sent it.
    struct RankJob {
        const std::string& userId;
        const std::string& secretHash;
        const std::string& scoreDigits;
        RankInputResult result;
        std::exception_ptr error;
        bool done = false;
        std::condition_variable wake;
    };

    // Group commit: the ranking inputs that arrive while the writer is busy wait in a queue, and the
    // first of them to find the writer free runs all that are waiting in one transaction, then wakes
    // the others with their answers. One commit (and one write of the log's pages) serves many
    // inputs, and a request waits for the writer asleep on its own signal, never polling the
    // database. A ranking input is not money: its commit does not wait for the disk.
    RankInputResult rankInputInTurn(RankJob job) {
        std::unique_lock lock(queueMutex_);
        queue_.push_back(&job);
        while (!job.done) {
            if (draining_) {
                job.wake.wait(lock);
                continue;
            }
            draining_ = true;
            // Before its turn the first waiting input lets the other running requests reach the
            // queue (one yield, no spinning), so that one commit serves as many of them as it can.
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
            std::vector<RankJob*> batch;
            batch.swap(queue_);
            lock.unlock();
            runRankBatch(batch);
            lock.lock();
            for (RankJob* j : batch) {
                j->done = true;
                j->wake.notify_one();  // under the lock: the waiter cannot leave before it is told
            }
            draining_ = false;
            if (!queue_.empty()) queue_.front()->wake.notify_one();  // the next one runs the next turn
        }
        if (job.error) std::rethrow_exception(job.error);
        return std::move(job.result);
    }

    void runRankBatch(const std::vector<RankJob*>& batch) {
        auto run = [&](const std::vector<RankJob*>& jobs) {
            auto results = onWriter(
                [&](SqlConnection& c) {
                    loadBlocks(c);
                    std::vector<RankInputResult> out;
                    out.reserve(jobs.size());
                    for (RankJob* j : jobs) out.push_back(rankInputSteps(c, *j));
                    return out;
                },
                /*durable=*/false);
            for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i]->result = std::move(results[i]);
        };
        try {
            run(batch);
        } catch (...) {
            if (batch.size() == 1) {
                batch[0]->error = std::current_exception();
                return;
            }
            // One input that fails must not fail the others: each runs again on its own.
            for (RankJob* j : batch) {
                try {
                    run({j});
                } catch (...) {
                    j->error = std::current_exception();
                }
            }
        }
    }

    // One ranking input's steps inside the writer's transaction.
    RankInputResult rankInputSteps(SqlConnection& c, const RankJob& job) {
        const std::string lastKey = rankKeyLast(job.scoreDigits);
        RankInputResult out;
        if (job.userId.empty()) {
            out.place = placeOf(c, lastKey, std::nullopt);
            return out;
        }
        auto rows = c.query(
            "SELECT m.secret_hash, m.user_name, r.rank_key FROM members m "
            "LEFT JOIN ranking r ON r.user_id = m.user_id WHERE m.user_id = $1",
            {job.userId});
        if (rows.empty()) {
            out.place = placeOf(c, lastKey, std::nullopt);
            return out;
        }
        if (job.secretHash.empty() || !sameHash(*rows[0][0], job.secretHash)) {
            out.access = Access::Denied;
            return out;
        }
        out.access = Access::Granted;
        const std::string name = *rows[0][1];
        const std::optional<std::string> oldKey = rows[0][2];
        if (oldKey && sameScore(*oldKey, lastKey)) {
            out.place = placeOf(c, *oldKey, name);
            return out;
        }
        // From here until the commit the counts in memory run ahead of the database.
        blocks_.pending = true;
        std::string key = rankKey(job.scoreDigits, drawReachSeq(c));
        Block newBlock = blockOf(c, key);
        std::optional<Block> oldBlock;
        if (oldKey) oldBlock = blockOf(c, *oldKey);
        if (oldKey) {
            c.execute("UPDATE ranking SET rank_key = $2, user_name = $3 WHERE user_id = $1", {job.userId, key, name});
        } else {
            c.execute("INSERT INTO ranking (user_id, user_name, rank_key) VALUES ($1, $2, $3)",
                      {job.userId, name, key});
        }
        if (oldBlock && oldBlock->lower == newBlock.lower) {
            // Moving inside one block changes no count.
        } else {
            if (oldBlock) blockRemove(c, *oldBlock);
            blockAdd(c, blockOf(c, key));  // the removal may have taken the block below away
        }
        out.place = placeOf(c, key, name);
        return out;
    }

    // The next number of the order in which scores are reached. The SQLite writer reserves them in
    // meta a thousand at a time and draws them in memory, so most ranking inputs leave meta's page
    // alone. Numbers left unused (a stop, another process writing) are a gap, which the order allows.
    std::uint64_t drawReachSeq(SqlConnection& c) {
        if (reach_.next == reach_.end) {
            auto rows = c.query("UPDATE meta SET value = value + $1 WHERE key = 'reach_seq' RETURNING value",
                                {REACH_RESERVE});
            reach_.end = toInt(rows.at(0)[0]) + 1;
            reach_.next = reach_.end - REACH_RESERVE;
        }
        return static_cast<std::uint64_t>(reach_.next++);
    }

    // One transaction on the SQLite writer, in turn with every other write of this process.
    template <class F>
    auto onWriter(F&& body, bool durable) -> std::invoke_result_t<F&, SqlConnection&> {
        std::lock_guard lock(writerMutex_);
        try {
            auto result = attempt(*writer_, true, body, durable);
            blocks_.pending = false;  // committed: the copy of the block counts is the database's
            return result;
        } catch (...) {
            // The copy ran ahead of a change that was rolled back: read it again. A reservation of
            // reach numbers may have been rolled back with it.
            if (blocks_.pending) blocks_.stale = true;
            blocks_.pending = false;
            reach_ = ReachRange{};
            throw;
        }
    }

    template <class F>
    auto transact(bool write, F&& body, bool durable = true) -> std::invoke_result_t<F&, SqlConnection&> {
        if (write && writer_) return onWriter(body, durable);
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
                if (write)
                    conn->beginWrite(durable);
                else
                    conn->beginRead();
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

    // One transaction on the SQLite writer; a busy database (another process) is retried.
    template <class F>
    auto attempt(SqlConnection& conn, bool write, F& body, bool durable) -> std::invoke_result_t<F&, SqlConnection&> {
        for (int attempt = 0;; ++attempt) {
            try {
                if (write)
                    conn.beginWrite(durable);
                else
                    conn.beginRead();
                auto result = body(conn);
                conn.commit();
                return result;
            } catch (const SqlError& e) {
                ++errors_;
                conn.rollback();
                if (!e.retryable() || attempt >= 4) throw;
            } catch (...) {
                conn.rollback();
                throw;
            }
        }
    }

    // The ranking input on PostgreSQL: one statement, its own transaction.
    RankInputResult rankInputByFunction(const std::string& userId, const std::string& secretHash,
                                        const std::string& lastKey) {
        std::string paddedScore = lastKey.substr(0, SCORE_KEY_DIGITS);
        for (int attempt = 0;; ++attempt) {
            auto conn = [&] {
                try {
                    return pool_.take();
                } catch (const SqlError&) {
                    ++errors_;
                    throw;
                }
            }();
            try {
                auto rows = conn->query(
                    "SELECT access, my_rank, my_name, my_key, up_name, up_key, down_name, down_key "
                    "FROM velmora_rank_input($1, $2, $3)",
                    {userId, secretHash, paddedScore});
                const SqlRow& r = rows.at(0);
                RankInputResult out;
                int access = static_cast<int>(toInt(r[0]));
                out.access = access == 1 ? Access::Granted : access == 2 ? Access::Denied : Access::Unknown;
                if (out.access == Access::Denied) return out;
                auto rank = static_cast<std::uint64_t>(toInt(r[1]));
                out.place.mine = RankEntry{rank, r[2].value_or(""), scoreOfRankKey(r[3].value_or(""))};
                if (r[5]) out.place.above = RankEntry{rank - 1, r[4].value_or(""), scoreOfRankKey(*r[5])};
                if (r[7]) out.place.below = RankEntry{rank + 1, r[6].value_or(""), scoreOfRankKey(*r[7])};
                return out;
            } catch (const SqlError& e) {
                ++errors_;
                conn->rollback();
                if (!e.retryable() || attempt >= 4) throw;
            }
        }
    }

    // Reads the schema's version (0 for an empty database) and brings it forward in one transaction;
    // refuses a database of a newer server without touching it.
    void bringSchemaForward(SqlConnection& c) {
        bool hasMeta = postgres_
                           ? c.query("SELECT to_regclass('meta') IS NOT NULL")[0][0].value_or("f") == "t"
                           : !c.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'meta'").empty();
        std::int64_t found = 0;
        if (hasMeta) {
            auto rows = c.query("SELECT value FROM meta WHERE key = 'schema_version'");
            found = rows.empty() ? 1 : toInt(rows[0][0]);
        }
        const std::int64_t current = schemaVersion();
        if (found > current) {
            throw SqlError("the database has schema version " + std::to_string(found) +
                               ", made by a newer velmora-server; this one knows versions up to " +
                               std::to_string(current) +
                               " and leaves the database untouched: run the newer server on it",
                           false);
        }
        if (found == current) return;
        c.beginWrite(true);
        try {
            c.script(schemaStatements(postgres_ ? SqlDialect::Postgres : SqlDialect::Sqlite, found));
            c.execute(
                "INSERT INTO meta (key, value) VALUES ('schema_version', $1) "
                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                {current});
            c.commit();
        } catch (...) {
            c.rollback();
            throw;
        }
        if (found > 0) upgrade_ = SchemaUpgrade{found, current};
    }

    // Collects the differences of all characters instead of stopping at the first, so the time
    // taken does not tell how far two hashes of equal length agree.
    static bool sameHash(const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        unsigned char diff = 0;
        for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
        return diff == 0;
    }

    // Compares the leading money digits and leaves out the reach order behind them.
    static bool sameScore(const std::string& keyA, const std::string& keyB) {
        return keyA.compare(0, SCORE_KEY_DIGITS, keyB, 0, SCORE_KEY_DIGITS) == 0;
    }

    // A copy of one block's row as it was looked up, covering the keys from lower up to but not
    // including upper. Later changes to the table do not show in it.
    struct Block {
        std::string lower;
        std::int64_t n = 0;
        std::optional<std::string> upper;  // lower key of the next block; none for the top block
    };

    // The SQLite writer's copy of rank_block: the lower keys in order and their counts. It is
    // read again whenever another connection (another process) has written since, or a change
    // failed between its first step and its commit. Used only under writerMutex_.
    struct BlockIndex {
        bool loaded = false;   // the vectors hold the table as of dataVersion
        bool pending = false;  // a change has updated the copy and is not committed yet
        bool stale = false;    // a change updated the copy and was rolled back
        std::int64_t dataVersion = -1;
        std::vector<std::string> lower;
        std::vector<std::int64_t> n;
    };

    // Reach numbers reserved by the SQLite writer and not drawn yet: next up to end (exclusive).
    // Dropped whenever the copy of the blocks is read again: another process may have written.
    struct ReachRange {
        std::int64_t next = 0, end = 0;
    };
    static constexpr std::int64_t REACH_RESERVE = 1000;

    bool inMemory() const { return !postgres_; }
    std::int64_t blockSplit() const { return postgres_ ? POSTGRES_BLOCK_SPLIT : SQLITE_BLOCK_SPLIT; }

    void loadBlocks(SqlConnection& c) {
        std::int64_t version = toInt(c.query("PRAGMA data_version").at(0)[0]);
        if (blocks_.loaded && !blocks_.pending && !blocks_.stale && blocks_.dataVersion == version) return;
        blocks_ = BlockIndex{};
        reach_ = ReachRange{};
        for (const auto& r : c.query("SELECT lower_key, n FROM rank_block ORDER BY lower_key")) {
            blocks_.lower.push_back(*r[0]);
            blocks_.n.push_back(toInt(r[1]));
        }
        blocks_.dataVersion = version;
        blocks_.loaded = true;
    }

    // Index of the block holding `key` in the writer's copy.
    std::size_t blockIndexOf(const std::string& key) const {
        auto it = std::upper_bound(blocks_.lower.begin(), blocks_.lower.end(), key);
        return it == blocks_.lower.begin() ? 0 : static_cast<std::size_t>(it - blocks_.lower.begin()) - 1;
    }

    // The block holding `key` (the one with the largest lower key not above it) and the next one.
    Block blockOf(SqlConnection& c, const std::string& key) const {
        if (inMemory() && blocks_.loaded) {
            std::size_t i = blockIndexOf(key);
            std::optional<std::string> upper;
            if (i + 1 < blocks_.lower.size()) upper = blocks_.lower[i + 1];
            return Block{blocks_.lower.at(i), blocks_.n.at(i), upper};
        }
        auto rows = c.query(
            "SELECT b.lower_key, b.n, (SELECT MIN(x.lower_key) FROM rank_block x WHERE x.lower_key > b.lower_key) "
            "FROM rank_block b WHERE b.lower_key <= $1 ORDER BY b.lower_key DESC LIMIT 1",
            {key});
        return Block{*rows.at(0)[0], toInt(rows.at(0)[1]), rows.at(0)[2]};
    }

    // Keys are digits only, so ':' (the character after '9') stands above every key.
    static constexpr const char* ABOVE_ALL_KEYS = ":";

    // Only the readers' pool asks this of SQL; the writer sums its copy (placeOf).
    static std::uint64_t countAbove(SqlConnection& c, const std::string& key) {
        auto rows = c.query(
            "SELECT b.lower_key, (SELECT MIN(x.lower_key) FROM rank_block x WHERE x.lower_key > b.lower_key) "
            "FROM rank_block b WHERE b.lower_key <= $1 ORDER BY b.lower_key DESC LIMIT 1",
            {key});
        std::string lower = *rows.at(0)[0];
        std::string upper = rows.at(0)[1].value_or(ABOVE_ALL_KEYS);
        rows = c.query(
            "SELECT (SELECT COALESCE(SUM(n), 0) FROM rank_block WHERE lower_key > $2) + "
            "(SELECT COUNT(*) FROM ranking WHERE rank_key > $1 AND rank_key < $3)",
            {key, lower, upper});
        return static_cast<std::uint64_t>(toInt(rows.at(0)[0]));
    }

    // Counts the new key into its block; a block grown past the split size is split at its middle key.
    void blockAdd(SqlConnection& c, const Block& b) {
        c.execute("UPDATE rank_block SET n = n + 1 WHERE lower_key = $1", {b.lower});
        std::size_t i = blockIndexOf(b.lower);
        if (inMemory()) ++blocks_.n.at(i);
        std::int64_t n = b.n + 1, half = blockSplit() / 2;
        if (n <= blockSplit()) return;
        auto middle = c.query(
            "SELECT rank_key FROM ranking WHERE rank_key >= $1 AND rank_key < $2 ORDER BY rank_key LIMIT 1 OFFSET $3",
            {b.lower, b.upper.value_or(ABOVE_ALL_KEYS), half});
        if (middle.empty()) return;
        c.execute("INSERT INTO rank_block (lower_key, n) VALUES ($1, $2)", {*middle[0][0], n - half});
        c.execute("UPDATE rank_block SET n = $2 WHERE lower_key = $1", {b.lower, half});
        if (inMemory()) {
            blocks_.n.at(i) = half;
            blocks_.lower.insert(blocks_.lower.begin() + static_cast<std::ptrdiff_t>(i) + 1, *middle[0][0]);
            blocks_.n.insert(blocks_.n.begin() + static_cast<std::ptrdiff_t>(i) + 1, n - half);
        }
    }

    void blockRemove(SqlConnection& c, const Block& b) {
        std::size_t i = blockIndexOf(b.lower);
        if (b.n <= 1 && !b.lower.empty()) {
            c.execute("DELETE FROM rank_block WHERE lower_key = $1", {b.lower});
            if (inMemory()) {
                blocks_.lower.erase(blocks_.lower.begin() + static_cast<std::ptrdiff_t>(i));
                blocks_.n.erase(blocks_.n.begin() + static_cast<std::ptrdiff_t>(i));
            }
        } else {
            c.execute("UPDATE rank_block SET n = n - 1 WHERE lower_key = $1", {b.lower});
            if (inMemory()) --blocks_.n.at(i);
        }
    }

    // Recounts every block from the ranking (a full walk: only after seeding or bulk filling).
    void rebuildBlocks(SqlConnection& c) {
        blocks_ = BlockIndex{};
        reach_ = ReachRange{};  // seeding and filling drew numbers of their own
        std::int64_t fill = blockSplit() * 3 / 4;
        c.execute("DELETE FROM rank_block");
        auto keys = c.query("SELECT rank_key FROM ranking ORDER BY rank_key");
        std::string lower;
        std::int64_t n = 0;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (n == fill) {
                c.execute("INSERT INTO rank_block (lower_key, n) VALUES ($1, $2)", {lower, n});
                lower = *keys[i][0];
                n = 0;
            }
            ++n;
        }
        c.execute("INSERT INTO rank_block (lower_key, n) VALUES ($1, $2)", {lower, n});
    }

    // The place of `key` on the SQLite writer: the blocks above are summed from its copy, and the
    // count inside the key's block and both neighbours (one index step up, one down) are read in
    // one statement.
    RankPlace placeOf(SqlConnection& c, const std::string& key, const std::optional<std::string>& name) {
        std::size_t i = blockIndexOf(key);
        std::int64_t above = 0;
        for (std::size_t j = i + 1; j < blocks_.n.size(); ++j) above += blocks_.n[j];
        std::string upper = i + 1 < blocks_.lower.size() ? blocks_.lower[i + 1] : ABOVE_ALL_KEYS;
        auto rows = c.query(
            "SELECT 2, COUNT(*), '' FROM ranking WHERE rank_key > $1 AND rank_key < $2 "
            "UNION ALL "
            "SELECT * FROM (SELECT 1, user_name, rank_key FROM ranking WHERE rank_key > $1 ORDER BY rank_key LIMIT 1) "
            "up "
            "UNION ALL "
            "SELECT * FROM (SELECT 0, user_name, rank_key FROM ranking WHERE rank_key < $1 ORDER BY rank_key DESC "
            "LIMIT 1) down",
            {key, upper});
        std::uint64_t rank = static_cast<std::uint64_t>(above) + 1;
        for (const SqlRow& row : rows) {
            if (*row[0] == "2") rank += static_cast<std::uint64_t>(toInt(row[1]));
        }
        RankPlace place;
        place.mine = RankEntry{rank, name.value_or(""), scoreOfRankKey(key)};
        for (const SqlRow& row : rows) {
            if (*row[0] == "1")
                place.above = RankEntry{rank - 1, *row[1], scoreOfRankKey(*row[2])};
            else if (*row[0] == "0")
                place.below = RankEntry{rank + 1, *row[1], scoreOfRankKey(*row[2])};
        }
        return place;
    }

    ConnectionPool pool_;
    bool postgres_;
    std::unique_ptr<SqlConnection> writer_;  // SQLite only
    std::mutex writerMutex_;
    BlockIndex blocks_;      // SQLite writer only, under writerMutex_
    ReachRange reach_;       // SQLite writer only, under writerMutex_
    std::mutex queueMutex_;  // the ranking inputs waiting for the writer
    std::vector<RankJob*> queue_;
    bool draining_ = false;  // one request is running a turn of the queue
    std::optional<SchemaUpgrade> upgrade_;
    std::atomic<std::uint64_t> errors_{0};
    std::thread checkpointer_;  // SQLite only
    std::mutex checkpointMutex_;
    std::condition_variable checkpointCv_;
    bool stopping_ = false;
};

}  // namespace

// The start of the target picks the engine; without a PostgreSQL scheme it is taken as the path of
// a SQLite file. An SqlError leaves here as a runtime_error with the same text.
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
