#pragma once
// The table's hand log: one JSON object per line for every step of a hand, each with the virtual
// time "t" in seconds since the run started and the event name "ev". Money is written as decimal
// text and cards as "As", "10h".
//
//   hand_start  hand, room, boss, pan_money, speed, at (local time "yyyy-MM-dd HH:mm:ss"),
//               seats [{seat, money, first_money, char}]
//   ante        seat, amount                (seat 0's ante and blinds are each followed by a save)
//   deal        seat, card                  (pocket cards)
//   board       card                        (community cards)
//   action      seat, kind, paid, money, callTotal, pot   (blinds included); a computer seat's
//               decision adds reason {path, table, stage, level, hand, rank, draw, row, picked,
//               weight, of, roll, bluff, all_in_fold, kind}
//   save        key, gameMoney (for "GAME"), written once the store has taken the save
//   save_failed key, gameMoney, error       (the store refused the save; nothing was saved)
//   open        seat, jokBo, cards
//   result      winners, payout [7 texts], money [7 texts or null for empty seats],
//               badges [{seat, gain}]: the winners shown with what their money gained
//   next_shown                              (the Next button appears)
//   hurry       hand                        (the player hurries the rest of a folded hand)
//   leave       seat, bankrupt
//   hand_end    hand
//   coach       decisions [{stage, kind, equity, call, pot, loss}], worst (index or -1), loss, line:
//               the player's decisions of the hand judged by equity (after the result)
//   reason_shown seat                       (a seat's reason bubble opened)
//   ad          network ("primary" | "fallback" | "none"), kind ("rewarded" | "interstitial"),
//               outcome ("shown" | "none" | "rewarded" | "closed_early")
//   money_charge amount (the offer); then, when paid: amount, paid, money
// and a few more about the table's offers: interstitial, showdown. Beyond the table the
// run log adds the lobby's events and every exchange with the game server:
//   net         endpoint, status?, code | error, ms   (never the installation's secret)
//
// Each line reaches the file with a single write as soon as it is logged, with nothing held back in
// a buffer: a game that is killed leaves every line it logged, whole, and never half a line.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

class HandLog {
public:
    HandLog() = default;
    ~HandLog();
    HandLog(const HandLog&) = delete;
    HandLog& operator=(const HandLog&) = delete;

    // Opens (truncates) the file; false when it cannot be written.
    bool open(const std::string& path);
    // Sends the lines to a string instead of a file (for tests).
    void captureToString();
    bool active() const { return fd_ >= 0 || capturing_; }

    // Writes {"t": t, "ev": ev, ...fields}. `fields` must be an object (or null for none).
    void write(double t, std::string_view ev, const nlohmann::ordered_json& fields);
    // Writes a line made by formatLine.
    void writeLine(const std::string& text);
    // The text of the line write() writes, '\n' included.
    static std::string formatLine(double t, std::string_view ev, const nlohmann::ordered_json& fields);
    // Lines are never buffered; kept for callers that mark the end of a hand.
    void flush() {}
    void close();

    const std::string& captured() const { return captured_; }
    // A line could not be written completely (a full disk, a closed pipe).
    bool failed() const { return failed_; }

private:
    int fd_ = -1;
    bool failed_ = false;
    bool capturing_ = false;
    std::string captured_;
};

}  // namespace velmora
