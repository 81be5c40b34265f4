#pragma once
// The server backup's rules apart from its panels: the backup object sent, what a save or save-check
// reply leads to, and a restore's reply read and checked before anything changes.
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

struct ServerReply;

// {"game_money": money, "coffer_money": the coffer as stored (empty when never used), "item": items}.
std::string backupObject(const std::string& gameMoney, const std::string& cofferMoney, std::int32_t items);

// A result pop-up: kind 0 done (its button quits), 1 confirm overwrite, 2 a message.
struct BackupOutcome {
    int kind = 2;
    std::string textKey;
    bool reset = false;  // the backup is taken: the device goes back to the starting state
};
// The save check's and the save's reply (one handler: a "300" from either asks again).
BackupOutcome backupSaveOutcome(const ServerReply& reply);

struct RestoredRecords {
    std::string gameMoney, cofferMoney;
    std::int32_t items = 0;
};
struct RestoreOutcome {
    int kind = 2;
    std::string textKey;
    std::optional<RestoredRecords> records;  // set only for a valid "200"
};
// The load reply. Its backup object is outside input: a "game_money" that is not a non-negative
// decimal, an "item" that is not a non-negative integer (that fits the record), or a "coffer_money"
// that is neither empty nor a non-negative decimal refuses the restore ("data_load_bad"). A "300"
// that carries "restored_at" means the copy was already restored ("data_load_taken").
RestoreOutcome backupLoadOutcome(const ServerReply& reply);

// A restore's token: made and saved with the records before the restore is sent, sent with it, and
// cleared in the same save that stores the restored records. A restore whose answer was lost (the
// network, the game closed before the records were stored) is sent again with the same token, and the
// server answers it with the same copy; without the token the copy, already taken, would be gone.
// 32 lowercase hex digits from the system's random source.
std::string newRestoreToken();
// True for a token newRestoreToken() could have made (anything else in the record is replaced).
bool isRestoreToken(const std::string& text);

// The records after a confirmed backup.
inline constexpr const char* START_MONEY = "1000000000";
inline constexpr std::int32_t START_ITEMS = 10;
inline constexpr const char* START_COFFER = "0";

}  // namespace velmora
