#pragma once
// Command-line options of the table: which room to open directly, and the headless play of a number
// of hands by an autoplay policy with a hand log. (--seed and --headless are the program's own.)
//
//   --room R          open the table of room R (0 to 6) instead of the lobby
//   --vip K           the VIP room's stake choice (0 to 2), with --room 6
//   --hands N         headless: end the run after N hands
//   --autoplay P      play seat 0 by touching the betting buttons: call, ai or random
//   --speed 0|1|2     the game speed for this run only (not saved)
//   --log FILE        write the hand log, one JSON object per line
//   --items P         the autoplay's use of items: never (default), always or random
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class AutoplayPolicy { NONE, CALL, AI, RANDOM };

std::optional<AutoplayPolicy> parseAutoplayPolicy(std::string_view text);

// How the autoplay uses the items during a hand: never; always (every offer taken, the hidden change
// watched); random (each offer taken or not, a random selection, sometimes a choice cancelled).
enum class ItemPolicy { NEVER, ALWAYS, RANDOM };
std::optional<ItemPolicy> parseItemPolicy(std::string_view text);
std::string_view autoplayPolicyName(AutoplayPolicy p);

struct TableOptions {
    std::optional<int> room;
    std::optional<int> vip;
    std::optional<long long> hands;
    AutoplayPolicy autoplay = AutoplayPolicy::NONE;
    std::optional<int> speed;
    std::string logPath;
    ItemPolicy items = ItemPolicy::NEVER;
};

// A bad value of a table option; the message is one line for the user.
struct TableOptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Looks at args[i]: when it is one of the table's options, reads it and its value into `out` and
// returns the number of arguments used (2); otherwise returns 0 and leaves `out` alone.
// A table option with a missing or bad value throws TableOptionError.
int consumeTableOption(const std::vector<std::string_view>& args, std::size_t i, TableOptions& out);

// Checks the options together (e.g. --vip without --room 6); throws TableOptionError.
// `unattended` is a headless run that nothing else ends (no screenshot, no time limit): its table
// then needs an autoplay policy and a hand count, or it would wait for a touch forever.
void validateTableOptions(const TableOptions& o, bool unattended);

}  // namespace velmora
