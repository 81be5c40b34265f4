#pragma once
// The ranking's arithmetic and reading, apart from the panels: the player's money as the two 64-bit
// scores the server ranks by (money = score0 × 10^19 + score1), a ranked entry's money back from its
// two digit texts, and the rank strip from a ranking input reply.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora {

struct ServerReply;

struct Score {
    std::uint64_t score0 = 0, score1 = 0;
    bool operator==(const Score&) const = default;
};

// The split of a money text: 20 or more digits give score0 = all but the last 19 and score1 = the
// last 19; fewer give score0 = 0 and score1 = the whole money. Money beyond what the two numbers hold
// (score0 past 18446744073709551615) is sent as the largest score; a negative or unreadable money
// text as 0.
Score splitScore(const std::string& moneyText);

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
