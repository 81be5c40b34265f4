#pragma once
// The ranking's reading, apart from the panels: a ranked entry's money back from its two digit texts
// (the split itself, money = score0 × 10^19 + score1, is the protocol's: protocol/score.hpp), and the
// rank strip from a ranking input reply.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "protocol/score.hpp"

namespace velmora {

struct ServerReply;

// The money of a ranked entry ("score0" × 10^19 + "score1", texts of digits) as the money text shown;
// an unreadable part counts as 0.
std::string rankedMoneyText(const nlohmann::json& entry);

// A rank as the player reads it: "12등" in Korean, the English ordinal ("1st", "2nd", "3rd", "4th",
// "11th", "12th", "13th", "21st", "111th") otherwise. A rank that is not a whole number of digits is
// shown as it came, without a suffix.
std::string rankText(const std::string& rank, bool korean);

struct RankLine {
    std::string rank, name, money;
    bool operator==(const RankLine&) const = default;
};
struct RankStrip {
    RankLine mine, up, down;
};
// Only ranks that are positive whole numbers are shown: a line or row with any other rank is left
// out (the strip's line stays empty). Names are shown on one line (control characters as spaces);
// the panels cut them to their width.
//
// The strip from a ranking input reply: each line's rank as rankText() writes it, empty texts for an
// absent line; none when the reply is no "200" with a "result_data" object (the strip then stays as
// it is).
std::optional<RankStrip> rankStripFrom(const ServerReply& reply, bool korean);

struct RankRow {
    std::string rank, name, score;
    bool mine = false;  // the row's "rank" equals the player's own (text comparison)
};
// The ranking panel's rows from a ranking view reply, in the server's order, followed by the player's
// own row when "my_rank" is not among them; none when the reply is no "200" with a "result_data"
// object (the list then stays as it is).
std::optional<std::vector<RankRow>> rankRowsFrom(const ServerReply& reply, bool korean);

}  // namespace velmora
