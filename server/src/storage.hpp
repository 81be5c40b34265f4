#pragma once
// What the server keeps: members with the digest of their installation's secret, the ranking, the
// referrals with the inviters' waiting rewards, and one backup per member. One interface, two
// engines (SQLite for one machine, PostgreSQL for several server processes sharing a database);
// every operation is one transaction, so concurrent requests never lose an update.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::server {

struct MemberReport {
    std::string user_id;
    std::string user_name;
    std::string phone_model;
    std::string game_version;
    std::string store;
};

struct MemberRecord {
    std::string user_id;
    std::string user_name;
    std::string phone_model;
    std::string game_version;
    std::string store;
    std::int64_t first_seen = 0;  // seconds since the epoch
    std::int64_t last_seen = 0;
};

enum class Access {
    Unknown,  // no member with this id
    Granted,  // the secret matches the one bound at the first member report
    Denied,   // another secret, or none
};

enum class ReportResult { Created, Updated, Denied };

struct RankEntry {
    std::uint64_t rank = 0;
    std::string user_name;
    std::string score;  // decimal text
};

struct RankPlace {
    std::optional<RankEntry> mine, above, below;
};

struct RankInputResult {
    Access access = Access::Unknown;
    RankPlace place;  // empty when denied
};

// A database brought forward from an earlier schema when it was opened.
struct SchemaUpgrade {
    std::int64_t from = 0, to = 0;
};

struct RankList {
    std::vector<RankEntry> top;
    std::optional<RankEntry> mine;
};

enum class ReferralResult {
    Registered,
    InviterUnknown,
    AlreadyRegistered,
    TooLate,
    InvitedByNewcomer,  // the inviter registered the newcomer as its own inviter: no reward both ways
};

enum class BackupStoreResult { Stored, Exists };

// A restore takes the copy: `data` is set for the one restore that took it; later restores find
// none and, when the copy was taken before, when that happened.
struct BackupTake {
    std::optional<std::string> data;
    std::optional<std::int64_t> takenAt;  // seconds since the epoch of the last restore; none = never
    bool again = false;                   // data is the copy taken before, answered again to its token
};

struct ComputerPlayer {
    std::string user_id;
    std::string user_name;
    std::string score;
};

struct BulkPlayer {
    std::string user_id;
    std::string user_name;
    std::string secret_hash;
    std::string score;
};

class Storage {
public:
    virtual ~Storage() = default;

    // Whether `secretHash` may act for `userId`. An empty hash means no secret was sent.
    virtual Access access(const std::string& userId, const std::string& secretHash) = 0;
    virtual std::optional<MemberRecord> member(const std::string& userId) = 0;
    // Creates the member and binds the secret, or updates an existing member whose secret matches.
    virtual ReportResult reportMember(const MemberReport& report, const std::string& secretHash, std::int64_t now) = 0;

    // The ranking input in one step: checks the secret as access() does; for a granted member stores
    // the score and answers the place with its neighbours; for an empty id or one that is not a
    // member stores nothing and answers where that score would stand; for a denied one answers
    // nothing.
    virtual RankInputResult rankInput(const std::string& userId, const std::string& secretHash,
                                      const std::string& scoreDigits) = 0;
    virtual RankList topRanks(const std::string& userId, int limit) = 0;
    // Number of ranked players, computer players included.
    virtual std::uint64_t rankedCount() = 0;

    // Registers `inviterId` for the member `newcomerId`, leaving `inviterMoney` for the inviter. Two
    // players never register each other, even when both try at the same moment.
    virtual ReferralResult registerReferral(const std::string& newcomerId, const std::string& inviterId,
                                            const std::string& inviterMoney, std::int64_t now,
                                            std::int64_t windowSeconds) = 0;
    // Takes every waiting reward of `inviterId` at once; empty when none is waiting.
    virtual std::vector<std::string> collectRewards(const std::string& inviterId) = 0;

    virtual BackupStoreResult storeBackupIfAbsent(const std::string& userId, const std::string& data,
                                                  std::int64_t now) = 0;
    virtual void storeBackup(const std::string& userId, const std::string& data, std::int64_t now) = 0;
    // The stored backup, left in place.
    virtual std::optional<std::string> loadBackup(const std::string& userId) = 0;
    // Takes the stored backup away in one transaction, so two restores at the same moment (two
    // devices) never both receive it. The taken copy is kept aside, out of reach of requests.
    // `tokenHash` is the digest of the restore's token (empty: none). When the copy was already
    // taken by a restore with the same token, that copy is answered again (the game did not get the
    // first answer); any other restore finds none.
    virtual BackupTake takeBackup(const std::string& userId, const std::string& tokenHash, std::int64_t now) = 0;

    // Seeds the computer players once, on the first start of an empty database. Returns whether it
    // seeded (false when done before, by this or another process).
    virtual bool seedComputerPlayers(const std::vector<ComputerPlayer>& players) = 0;

    // Fills many ranked members in one transaction (the load-test filler; not used by requests).
    virtual void bulkLoad(const std::vector<BulkPlayer>& players, std::int64_t now) = 0;

    // Set when opening brought the database forward from an earlier schema.
    virtual std::optional<SchemaUpgrade> schemaUpgrade() const = 0;

    // Whether the database answers a trivial statement now (readiness). Never throws.
    virtual bool ping() = 0;
    // Statements that failed since the start, retried ones included.
    virtual std::uint64_t databaseErrors() const = 0;
    // Database connections open now.
    virtual std::uint64_t databaseConnections() const = 0;
};

// Opens the storage named by `target`: "postgresql://..." or "postgres://..." for PostgreSQL,
// anything else is a SQLite file path. Creates the schema when missing and brings a database of an
// earlier schema forward (in one transaction). Throws std::runtime_error with a clear message when
// the database cannot be opened or was made by a newer server.
std::unique_ptr<Storage> openStorage(const std::string& target, int connections);

}  // namespace velmora::server
