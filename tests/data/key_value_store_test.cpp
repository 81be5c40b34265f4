/*
 * Runs one set of behaviour checks against an in-memory and an SQLite key-value store, then checks
 * what concerns SQLite alone: persistence, refusal of unusable files and exclusive ownership. The
 * parameterised fixture builds a fresh store in its own temporary folder, so no stored data passes
 * between tests. The SQLite tests go through open(), which gives a store or an error text, and
 * several compare file bytes before and after to show that a refusal changed nothing. When run by
 * the superuser, the permission checks move to a forked child whose exit code carries the result
 * back.
 */
#include "engine/store/key_value_store.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "temp_folder.hpp"

namespace velmora {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// The same behaviour is asked of both stores.
struct StoreCase {
    // Becomes the suffix of the generated test name, where googletest accepts only letters, digits
    // and underscores.
    const char* name;
    // Gets the fixture's folder so that a store on disk has a place for its file; the memory store
    // ignores it.
    std::function<std::shared_ptr<KeyValueStore>(const TempFolder&)> make;
};

class AnyStore : public ::testing::TestWithParam<StoreCase> {
protected:
    TempFolder folder;
    // Must stay below folder: members are initialised in order, so the path exists before the
    // store opens, and destroyed in reverse, so the store is released before the folder object.
    std::shared_ptr<KeyValueStore> store = GetParam().make(folder);
};

TEST_P(AnyStore, ReadsWhatWasWrittenAndTellsAbsentFromEmpty) {
    ASSERT_TRUE(store);
    // A read has three outcomes: found, absent and failed. A key that was never written is absent,
    // which is not a failure.
    StoreRead absent = store->read("GAME");
    EXPECT_FALSE(absent.found());
    EXPECT_FALSE(absent.failed());

    ASSERT_TRUE(store->write("EMPTY", ""));
    // An optional holding "" differs from an empty optional, so this fails if a store treats an
    // empty value as no value.
    EXPECT_EQ(store->get("EMPTY"), std::optional<std::string>(""));
    EXPECT_TRUE(store->contains("EMPTY"));

    ASSERT_TRUE(store->write("GAME", R"({"myItem":10,"gameMoney":"1000000000"})"));
    // The second write to the same key replaces the whole value; nothing is merged or rejected as
    // a duplicate.
    ASSERT_TRUE(store->write("GAME", R"({"myItem":9,"gameMoney":"5"})"));
    EXPECT_EQ(store->get("GAME"), std::optional<std::string>(R"({"myItem":9,"gameMoney":"5"})"));

    ASSERT_TRUE(store->erase("GAME"));
    EXPECT_FALSE(store->contains("GAME"));
    // Erasing an absent key counts as success, so callers need not check for it first.
    EXPECT_TRUE(store->erase("never-there"));
}

TEST_P(AnyStore, KeysAndValuesAreDataNeverSql) {
    // Pasted into an SQL string, this key would end the literal and drop the table. The later
    // write of "other" and both reads then show that the table survived.
    const std::string hostileKey = "x'); DROP TABLE key_value; --";
    // Over 100000 bytes, so in SQLite the value spreads over many pages, with multi-byte text and
    // both kinds of quote at its front.
    const std::string value = std::string("한글 \"quotes\" ' and a NUL-free tail ") + std::string(100000, 'z');
    ASSERT_TRUE(store->write(hostileKey, value));
    ASSERT_TRUE(store->write("other", "1"));
    EXPECT_EQ(store->get(hostileKey), value);
    EXPECT_EQ(store->get("other"), std::optional<std::string>("1"));
    // "x" is the part of the key before its quote; finding it would mean the key had been cut
    // there.
    EXPECT_FALSE(store->contains("x"));
}

TEST_P(AnyStore, WriteAllStoresEveryEntry) {
    // Gives writeAll one key to replace and one to add in the same call.
    ASSERT_TRUE(store->write("GAME", "old"));
    ASSERT_TRUE(store->writeAll({{"GAME", "new"}, {"EVENT_LOG", "coffer"}}));
    EXPECT_EQ(store->get("GAME"), std::optional<std::string>("new"));
    EXPECT_EQ(store->get("EVENT_LOG"), std::optional<std::string>("coffer"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AnyStore,
    ::testing::Values(StoreCase{"memory", [](const TempFolder&) { return std::make_shared<MemoryKeyValueStore>(); }},
                      StoreCase{"sqlite",
                                [](const TempFolder& f) -> std::shared_ptr<KeyValueStore> {
                                    // Only the store is kept from the result, so a failed open
                                    // reaches the fixture as a null pointer without its message.
                                    return SqliteKeyValueStore::open(f / "save.db").store;
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------------

std::string journalMode(const std::filesystem::path& file) {
    // Asks through a second, read-only connection, which works after the store has closed because
    // write-ahead log mode is recorded in the database file. If the query cannot be prepared or
    // gives no row, the result is an empty string.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The column text belongs to the statement, so it has to be copied into mode before this call.
    // The statement must also go before sqlite3_close, which refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mode;
}

TEST(SqliteStore, KeepsValuesAcrossReopeningInWriteAheadLogMode) {
    TempFolder folder;
    const auto file = folder / "nested/folders/save.db";  // missing folders are made
    {
        // The inner scope closes this store before the file is opened again; a file still in use
        // would be refused.
        auto opened = SqliteKeyValueStore::open(file);
        ASSERT_TRUE(opened.store) << opened.error;
        ASSERT_TRUE(opened.store->write("GAME", "kept"));
    }
    EXPECT_EQ(journalMode(file), "wal");
    auto again = SqliteKeyValueStore::open(file);
    ASSERT_TRUE(again.store) << again.error;
    EXPECT_EQ(again.store->get("GAME"), std::optional<std::string>("kept"));
}

// A file the store cannot use is refused with a message, and its bytes stay exactly as they were so
// the player's progress can still be rescued from it.
TEST(SqliteStore, RefusesFilesItCannotUseAndLeavesThemUntouched) {
    TempFolder folder;

    const auto notDb = folder / "not_a_db.db";
    writeFile(notDb,
              std::string("this is not a database, it is a note about money: 1000000000\n") + std::string(5000, 'x'));

    // A real saved game with one page overwritten in the middle of its table.
    const auto damaged = folder / "damaged.db";
    {
        auto opened = SqliteKeyValueStore::open(damaged);
        ASSERT_TRUE(opened.store);
        // 400 values of 200 bytes make 80000 bytes, about 20 pages of 4096, so the table reaches
        // well past the page overwritten below.
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(opened.store->write("key" + std::to_string(i), std::string(200, 'a' + i % 26)));
    }
    ASSERT_EQ(journalMode(damaged), "wal");  // closed cleanly: everything is in the main file
    {
        std::string bytes = readFile(damaged);
        ASSERT_GT(bytes.size(), 4096u * 6);
        // With 4096-byte pages this is the fourth one, bytes 12288 to 16383. The header on the
        // first page stays intact, so the damage shows only to a check that looks further into the
        // file.
        for (std::size_t i = 4096 * 3; i < 4096 * 4; ++i) bytes[i] = static_cast<char>(0xA5);
        writeFile(damaged, bytes);
    }

    for (const auto& file : {notDb, damaged}) {
        SCOPED_TRACE(file.filename().string());
        const std::string before = readFile(file);
        auto opened = SqliteKeyValueStore::open(file);
        EXPECT_FALSE(opened.store);
        EXPECT_NE(opened.error.find(file.string()), std::string::npos) << opened.error;
        EXPECT_NE(opened.error.find("left as it is"), std::string::npos) << opened.error;
        EXPECT_EQ(readFile(file), before);
        // A log file left here would show that open had started to work on the file before
        // refusing it.
        EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    }

    auto folderAsFile = SqliteKeyValueStore::open(folder.path());
    EXPECT_FALSE(folderAsFile.store);
    EXPECT_FALSE(folderAsFile.error.empty());
}

// A folder the player cannot write to: the saved game already there and a new one are both refused
// (the write-ahead log has to live beside the file). The superuser ignores permissions, so it checks
// this as an unprivileged user in a child process.
int openInLockedFolder(const std::filesystem::path& locked) {
    // Returns 0 when all three opens are refused, otherwise the number of the step that went
    // wrong. Plain codes are used because a googletest failure recorded in a forked child would
    // not reach the parent.
    auto existing = SqliteKeyValueStore::open(locked / "save.db");
    if (existing.store || existing.error.find("not writable") == std::string::npos) return 1;
    // Elsewhere open creates missing folders; here that creation itself has to fail.
    if (SqliteKeyValueStore::open(locked / "sub" / "save.db").store) return 2;
    if (SqliteKeyValueStore::open(locked / "fresh.db").store) return 3;
    return 0;
}

TEST(SqliteStore, RefusesAFolderItCannotWriteTo) {
    TempFolder folder;
    const auto locked = folder / "locked";
    std::filesystem::create_directories(locked);
    {
        auto opened = SqliteKeyValueStore::open(locked / "save.db");
        ASSERT_TRUE(opened.store);
        ASSERT_TRUE(opened.store->write("GAME", "kept"));
    }
    const std::string before = readFile(locked / "save.db");
    // Read and execute without write: the folder can be entered and listed, but nothing can be
    // created in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                             std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    if (::geteuid() != 0) {
        EXPECT_EQ(openInLockedFolder(locked), 0);
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because after setuid the process may no longer change it. Code
            // 9 keeps a failure here apart from the codes 1 to 3.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(9);
            // _exit ends the child without running destructors or exit handlers, so it neither
            // cleans up the parent's folder nor carries on with the remaining tests.
            _exit(openInLockedFolder(locked));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal has no exit code, so this must hold before the code is read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // An ordinary user needs write access back before anything in the folder can be removed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(locked / "save.db"), before);
    EXPECT_FALSE(std::filesystem::exists(locked / "fresh.db"));
}

// A saved game the player may not read is reported as such, not as read-only; both are left as they
// are. As above, the superuser runs the check as an unprivileged user.
int openWithoutPermission(const std::filesystem::path& folder) {
    auto unreadable = SqliteKeyValueStore::open(folder / "unreadable.db");
    // A file without any permissions is unwritable too, so this text also shows that the reading
    // problem is the one reported.
    if (unreadable.store || unreadable.error.find("not allowed to read it") == std::string::npos) return 1;
    auto readOnly = SqliteKeyValueStore::open(folder / "read_only.db");
    if (readOnly.store || readOnly.error.find("read-only") == std::string::npos) return 2;
    return 0;
}

TEST(SqliteStore, TellsAnUnreadableFileFromAReadOnlyOne) {
    TempFolder folder;
    namespace fs = std::filesystem;
    for (const char* name : {"unreadable.db", "read_only.db"}) {
        auto opened = SqliteKeyValueStore::open(folder / name);
        ASSERT_TRUE(opened.store);
        ASSERT_TRUE(opened.store->write("GAME", "kept"));
    }
    const std::string before = readFile(folder / "unreadable.db");
    // The folder is opened to everyone, which leaves the mode of each file as the only ground for
    // refusal.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(folder / "unreadable.db", fs::perms::none);
    fs::permissions(folder / "read_only.db", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    if (::geteuid() != 0) {
        EXPECT_EQ(openWithoutPermission(folder.path()), 0);
    } else {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(9);
            _exit(openWithoutPermission(folder.path()));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // Without this an ordinary user could not read the bytes back for the comparison.
    fs::permissions(folder / "unreadable.db", fs::perms::owner_all);
    EXPECT_EQ(readFile(folder / "unreadable.db"), before);
}

TEST(SqliteStore, OneRunningGameOwnsTheFile) {
    TempFolder folder;
    const auto file = folder / "save.db";
    // The first round creates the file and the second finds it there. Each round's stores go out
    // of scope at its end, which frees the file for the next.
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing file" : "new file");
        auto first = SqliteKeyValueStore::open(file);
        ASSERT_TRUE(first.store) << first.error;
        ASSERT_TRUE(first.store->write("GAME", "first"));
        // This open comes from the same process, so ownership has to hold between two stores and
        // not just between two processes.
        auto second = SqliteKeyValueStore::open(file);
        EXPECT_FALSE(second.store);
        EXPECT_NE(second.error.find("still running"), std::string::npos) << second.error;
        EXPECT_TRUE(first.store->write("GAME", "first again"));  // the owner is not disturbed
        // Releasing the owner is enough to free the file, as the third open shows.
        first.store.reset();
        auto third = SqliteKeyValueStore::open(file);
        ASSERT_TRUE(third.store) << third.error;
        EXPECT_EQ(third.store->get("GAME"), std::optional<std::string>("first again"));
    }
}

}  // namespace
}  // namespace velmora
