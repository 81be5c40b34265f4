// The player's money is saved after every bet. A process killed at any instant of such a save must
// leave either the previous record or the new one on disk: never a torn or empty one, and never one
// older than a save that had already returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "data/game_data.hpp"
#include "temp_folder.hpp"

namespace velmora {
namespace {

// The money text of save number n: long enough to spread the record over several database pages.
std::string moneyOfSave(long n) { return std::to_string(n) + std::string(6000, static_cast<char>('0' + n % 10)); }

// Opens the store and saves GAME in a loop, telling the parent each save that returned.
[[noreturn]] void saveForever(const std::filesystem::path& file, int reportFd) {
    auto opened = SqliteKeyValueStore::open(file);
    if (!opened.store) _exit(3);
    // The record is written the way GameData::save writes it. (Loading would set these texts aside:
    // they are longer than any money text the game reads.)
    GameData::Game game;
    for (long n = 1;; ++n) {
        game.myItem = static_cast<std::int32_t>(n % 1000);
        game.gameMoney = moneyOfSave(n);
        if (!opened.store->write(GameData::GAME, recordToText(game))) _exit(5);
        if (::write(reportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(6);
    }
}

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewRecord) {
    testing::TempFolder folder;
    const auto file = folder / "save.db";
    std::mt19937 rng(12345);
    long lastSeen = 0;

    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(file, fds[1]);
        }
        ::close(fds[1]);

        // Wait until the child has saved at least once, then kill it at a random moment.
        long acked = 0, n = 0;
        ASSERT_EQ(::read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        acked = n;
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself with status " << status;
        while (::read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) acked = n;
        ::close(fds[0]);

        auto opened = SqliteKeyValueStore::open(file);
        ASSERT_TRUE(opened.store) << opened.error;
        auto text = opened.store->get(GameData::GAME);
        ASSERT_TRUE(text);
        auto game = recordFromText<GameData::Game>(*text);
        ASSERT_TRUE(game) << "torn record: " << text->substr(0, 80);
        ASSERT_GT(game->gameMoney.size(), 6000u);
        ASSERT_EQ(game->gameMoney.find_first_not_of("0123456789"), std::string::npos);
        // Every save that returned is there; at most the one in progress went further.
        const long saved = std::stol(game->gameMoney.substr(0, game->gameMoney.size() - 6000));
        EXPECT_TRUE(saved == acked || saved == acked + 1) << "saved " << saved << ", acknowledged " << acked;
        EXPECT_EQ(game->gameMoney, moneyOfSave(saved));
        EXPECT_EQ(game->myItem, saved % 1000);
        lastSeen = saved;
    }
    EXPECT_GT(lastSeen, 0);
}

}  // namespace
}  // namespace velmora
