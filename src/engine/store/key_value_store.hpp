#pragma once
// The device's key-value store: text values under text keys, kept between runs.
//
// Two implementations: SqliteKeyValueStore, a SQLite file in the player's data folder (write-ahead
// log, every write one durable transaction), and MemoryKeyValueStore for tests and throwaway runs.
//
// A read tells "absent" apart from "the store failed" (an I/O error, a damaged file), so that a
// caller never mistakes a failing store for a first launch and writes defaults over saved progress.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// SQLite's handles, declared here so this header does not pull in sqlite3.h.
struct sqlite3;
struct sqlite3_stmt;

namespace velmora {

// The outcome of a store operation: ok, or the reason it failed.
struct StoreStatus {
    std::string error;  // empty when the operation succeeded

    static StoreStatus success() { return {}; }
    static StoreStatus failure(std::string message) { return StoreStatus{std::move(message)}; }
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// The outcome of a read: the value, absent (value empty, no error), or a failure of the store.
struct StoreRead {
    std::optional<std::string> value;
    std::string error;

    bool failed() const { return !error.empty(); }
    bool found() const { return value.has_value(); }
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual StoreRead read(std::string_view key) = 0;
    // Stores `value` under `key`; when it returns ok the value survives a crash or power loss.
    virtual StoreStatus write(std::string_view key, std::string_view value) = 0;
    // Stores several values as one transaction: after a crash either all of them or none are there.
    virtual StoreStatus writeAll(const std::vector<std::pair<std::string, std::string>>& entries) = 0;
    virtual StoreStatus erase(std::string_view key) = 0;

    // Shorthands that read a failing store as "absent"; use read() where the difference matters.
    bool contains(std::string_view key) { return read(key).found(); }
    std::optional<std::string> get(std::string_view key) { return read(key).value; }
};

// Values in memory only; gone when the object is.
class MemoryKeyValueStore final : public KeyValueStore {
public:
    StoreRead read(std::string_view key) override;
    StoreStatus write(std::string_view key, std::string_view value) override;
    StoreStatus writeAll(const std::vector<std::pair<std::string, std::string>>& entries) override;
    StoreStatus erase(std::string_view key) override;

    // For tests: how many writes were made (each writeAll counts once), and the stored map.
    int writeCount() const { return writes_; }
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

private:
    std::map<std::string, std::string, std::less<>> values_;
    int writes_ = 0;
};

// A SQLite database file with one table of keys and values. Opening checks the file before anything is
// written to it: a file that is not a database, is damaged, or cannot be written is refused with a
// message and left untouched.
class SqliteKeyValueStore final : public KeyValueStore {
public:
    struct Opened {
        std::shared_ptr<SqliteKeyValueStore> store;  // null when opening failed
        std::string error;                           // why it failed, for the player to read
    };
    // Opens (or creates, together with missing parent folders) the database file at `file`.
    static Opened open(const std::filesystem::path& file);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    StoreRead read(std::string_view key) override;
    StoreStatus write(std::string_view key, std::string_view value) override;
    StoreStatus writeAll(const std::vector<std::pair<std::string, std::string>>& entries) override;
    StoreStatus erase(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

private:
    SqliteKeyValueStore(sqlite3* db, std::filesystem::path file);
    StoreStatus prepare();
    StoreStatus exec(const char* sql);
    StoreStatus upsert(std::string_view key, std::string_view value);
    StoreStatus committed(StoreStatus st);
    std::string describe(const std::string& what) const;

    ::sqlite3* db_ = nullptr;
    ::sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::filesystem::path file_;
};

// The file name of the game's store inside the player's data folder.
inline constexpr const char* kStoreFileName = "velmora_save.db";

}  // namespace velmora
