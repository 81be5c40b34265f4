#include "engine/store/key_value_store.hpp"

#include "engine/platform/web.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

namespace velmora {

// ---------------------------------------------------------------------------------------------------
// Memory store

StoreRead MemoryKeyValueStore::read(std::string_view key) {
    StoreRead r;
    if (auto it = values_.find(key); it != values_.end()) r.value = it->second;
    return r;
}

StoreStatus MemoryKeyValueStore::write(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    ++writes_;
    return StoreStatus::success();
}

StoreStatus MemoryKeyValueStore::writeAll(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [k, v] : entries) values_.insert_or_assign(k, v);
    ++writes_;
    return StoreStatus::success();
}

StoreStatus MemoryKeyValueStore::erase(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    ++writes_;
    return StoreStatus::success();
}

// ---------------------------------------------------------------------------------------------------
// SQLite store

namespace {

std::string sqliteMessage(sqlite3* db, int rc) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg;
}

// Runs a statement that yields one text row (a pragma's answer); empty optional on error.
std::optional<std::string> queryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    std::optional<std::string> out;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out = "";
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return out;
}

bool writableFolder(const std::filesystem::path& folder) {
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close_v2(db_);
}

std::string SqliteKeyValueStore::describe(const std::string& what) const {
    return what + " in the saved game " + file_.string() + ": " + sqlite3_errmsg(db_);
}

SqliteKeyValueStore::Opened SqliteKeyValueStore::open(const std::filesystem::path& file) {
    Opened result;
    const std::string name = file.string();
    auto refuse = [&](std::string why) {
        result.error = "The saved game " + name + " cannot be opened: " + why + ". The file has been left as it is.";
        return result;
    };

    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    if (ec) return refuse(ec.message());
    const std::filesystem::path folder = file.parent_path();
    if (exists) {
        if (!std::filesystem::is_regular_file(file, ec)) return refuse("it is not a regular file");
    } else if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            result.error = "The data folder " + folder.string() + " cannot be created: " + ec.message() + ".";
            return result;
        }
    }
    // The write-ahead log and its index live next to the file, so the folder must be writable too.
    if (!writableFolder(folder)) {
        result.error = "The data folder " + (folder.empty() ? std::string(".") : folder.string()) +
                       " is not writable, so the game cannot be saved there.";
        return result;
    }
    if (exists && ::access(file.c_str(), R_OK) != 0) return refuse("the game is not allowed to read it");
    if (exists && ::access(file.c_str(), W_OK) != 0) return refuse("the file is read-only");

    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    std::shared_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, file));  // closes db on return
    if (rc != SQLITE_OK) return refuse(sqliteMessage(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 250);  // a copy of the game that is just closing may still hold the file
    if (sqlite3_db_readonly(db, "main") == 1) return refuse("the file is read-only");

    // One running game owns the file: two copies saving the same money would undo each other's
    // saves. The lock is taken by the first read below and held until the store is closed.
    if (auto st = store->exec("PRAGMA locking_mode=EXCLUSIVE"); !st) return refuse(st.error);
    const std::string inUse = "another copy of the game that is still running uses it";

    // Check the file before anything is written to it: a damaged file must stay as it is, so the
    // player's progress can still be rescued from it.
    if (exists) {
        auto check = queryText(db, "PRAGMA quick_check", rc);
        if (!check && (rc & 0xff) == SQLITE_BUSY) return refuse(inUse);
        if (!check) return refuse(sqliteMessage(db, rc) + " (it is not a saved game or it is damaged)");
        if (*check != "ok") {
            std::string detail = *check;
            std::replace(detail.begin(), detail.end(), '\n', ' ');
            return refuse("it is damaged (" + detail + ")");
        }
    }

    // In the browser the file is in the page's memory, and what lasts is the copy the page makes of it
    // in the browser's storage between two frames, never in the middle of a transaction. A journal
    // on disk would protect nothing there and would only be copied beside the file after every save
    // (a write-ahead log grows to a megabyte), so the browser keeps the journal in memory: a save
    // copies the file alone. An older page's write-ahead log is folded into the file by the switch.
    const bool inBrowser = web::inBrowser();
    auto mode = queryText(db, inBrowser ? "PRAGMA journal_mode=MEMORY" : "PRAGMA journal_mode=WAL", rc);
    if (!mode && (rc & 0xff) == SQLITE_BUSY) return refuse(inUse);
    if (!mode) return refuse(sqliteMessage(db, rc));
    // Where the write-ahead log is not available SQLite keeps its rollback journal, which with full
    // syncs is just as safe; only modes without a journal on disk are refused.
    if (!inBrowser && (*mode == "off" || *mode == "memory")) return refuse("it cannot keep a journal (" + *mode + ")");
    if (inBrowser && *mode != "memory") return refuse("it cannot leave its write-ahead log (" + *mode + ")");
    if (auto st = store->exec(inBrowser ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL"); !st)
        return refuse(st.error);
    if (auto st = store->exec("CREATE TABLE IF NOT EXISTS key_value ("
                              "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID");
        !st)
        return refuse(st.error);
    if (auto st = store->prepare(); !st) return refuse(st.error);
    result.store = std::move(store);
    return result;
}

StoreStatus SqliteKeyValueStore::exec(const char* sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return StoreStatus::success();
    std::string msg = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return StoreStatus::failure(msg);
}

StoreStatus SqliteKeyValueStore::prepare() {
    struct Stmt {
        const char* sql;
        sqlite3_stmt** out;
    } stmts[] = {
        {"SELECT value FROM key_value WHERE key = ?1", &select_},
        {"INSERT INTO key_value (key, value) VALUES (?1, ?2) "
         "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
         &upsert_},
        {"DELETE FROM key_value WHERE key = ?1", &delete_},
    };
    for (auto& s : stmts) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.out, nullptr) != SQLITE_OK)
            return StoreStatus::failure(sqlite3_errmsg(db_));
    }
    return StoreStatus::success();
}

StoreRead SqliteKeyValueStore::read(std::string_view key) {
    StoreRead r;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
        const int len = sqlite3_column_bytes(select_, 0);
        r.value = std::string(text ? text : "", text ? static_cast<std::size_t>(len) : 0);
    } else if (rc != SQLITE_DONE) {
        r.error = describe("reading \"" + std::string(key) + "\" failed");
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return r;
}

StoreStatus SqliteKeyValueStore::upsert(std::string_view key, std::string_view value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(upsert_);
    StoreStatus st;
    if (rc != SQLITE_DONE) st = StoreStatus::failure(describe("writing \"" + std::string(key) + "\" failed"));
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return st;
}

StoreStatus SqliteKeyValueStore::committed(StoreStatus st) {
    // In the browser the file lives in memory until it is copied to the browser's own storage: every
    // commit starts that copy, so a tab closed right after a save keeps it.
    if (st.ok()) web::persistSaves();
    return st;
}

StoreStatus SqliteKeyValueStore::write(std::string_view key, std::string_view value) {
    // Outside an explicit transaction the statement is its own transaction; with the write-ahead log
    // and full syncs it is on disk when this returns, and a crash leaves the old or the new value.
    return committed(upsert(key, value));
}

StoreStatus SqliteKeyValueStore::writeAll(const std::vector<std::pair<std::string, std::string>>& entries) {
    if (auto st = exec("BEGIN IMMEDIATE"); !st) return StoreStatus::failure(describe("starting a save failed"));
    for (const auto& [k, v] : entries) {
        if (auto st = upsert(k, v); !st) {
            exec("ROLLBACK");
            return st;
        }
    }
    if (auto st = exec("COMMIT"); !st) {
        std::string msg = describe("finishing a save failed");
        exec("ROLLBACK");
        return StoreStatus::failure(msg);
    }
    return committed(StoreStatus::success());
}

StoreStatus SqliteKeyValueStore::erase(std::string_view key) {
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(delete_);
    StoreStatus st;
    if (rc != SQLITE_DONE) st = StoreStatus::failure(describe("removing \"" + std::string(key) + "\" failed"));
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    return committed(st);
}

}  // namespace velmora
