#pragma once
// The run's table settings from the command line, shared by the play scene and the stand-in lobby:
// the autoplay policy, the number of hands to play, the speed for this run, the hand log.
//
// The app calls, in this order:
//   1. consumeTableOption() for every argument it does not know itself (table_options.hpp), then
//      validateTableOptions(options, headless);
//   2. after the engine is made and the saved game opened: TableRun::begin(engine, options), which
//      loads the saved records, sets the room and stake of --room/--vip, opens the hand log, and
//      returns "PlayScene" with --room, "" without (the app's normal start), or nullopt when the log
//      cannot be written (the message is in error()). A player whom the room's entry rule keeps out
//      gets the lobby instead ("LoadingScene" on its way to "LobyScene") with the reason posted as
//      the LobbyNotice; in a run that only plays hands (--autoplay, --hands) that is an error.
//   3. engine.loadSceneNow(thatName), engine.run(); and TableRun::end() before exiting, whose result
//      is the exit status (non-zero when the hand log could not be written completely).
#include <cstdint>
#include <optional>
#include <string>

#include "core/money.hpp"
#include "table/hand_history_files.hpp"
#include "table/hand_log.hpp"
#include "table/table_options.hpp"

namespace velmora {

class Engine;

class TableRun {
public:
    // Reads the options into the run (see above).
    static std::optional<std::string> begin(Engine& engine, const TableOptions& options);
    // Flushes and closes the hand log; returns the exit status the run should end with.
    static int end();

    static const TableOptions& options() { return options_; }
    static void setOptions(const TableOptions& o) { options_ = o; }
    static HandLog& log() { return log_; }
    // The game's own hand history in the data folder (opened by the app when it has a data folder).
    static HandHistoryFiles& history() { return history_; }
    static const std::string& error() { return error_; }

    // The room and stake of a table opened directly (also used by the stand-in lobby).
    static void enterRoom(int room, int vip);
    // Why a player holding `money` may not sit in `room`, in the player's language; nothing when the
    // room is open to that player.
    static std::optional<std::string> refusal(int room, const Money& money);

    // Counting hands for --hands.
    static long long handsPlayed() { return handsPlayed_; }
    static void handPlayed() { ++handsPlayed_; }
    static bool handLimitReached();
    // Seed for the autoplay's own random choices (kept apart from the game's draws).
    static std::uint64_t autoplaySeed();

    // Back to a run without options (tests).
    static void reset();

private:
    static inline TableOptions options_{};
    static inline HandLog log_{};
    static inline HandHistoryFiles history_{};
    static inline std::string error_{};
    static inline long long handsPlayed_ = 0;
    static inline std::uint64_t seed_ = 0;
};

}  // namespace velmora
