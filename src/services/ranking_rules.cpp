#include "services/ranking_rules.hpp"

#include "core/money.hpp"
#include "core/whatoo_utility.hpp"
#include "services/server_reply.hpp"

#include <limits>

namespace velmora {
namespace {

// A text of decimal digits as money; anything else as 0.
Money digits(const std::string& text) {
    // The check comes before parsing so that a sign, a point or a unit gives 0.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return Money(0);
    return Money::parseOr(text, Money(0));
}

// A rank is shown only when it is a positive whole number: digits without a leading zero, at most
// MOST_RANK_DIGITS of them ("-5", "0", "1.5" or a rank past a billion players are no rank).
constexpr std::size_t MOST_RANK_DIGITS = 10;
bool shownRank(const std::string& rank) {
    return !rank.empty() && rank.size() <= MOST_RANK_DIGITS && rank.front() != '0' &&
           rank.find_first_not_of("0123456789") == std::string::npos;
}

// A name as it may be shown on one line: control characters (line breaks, tabs) read as spaces.
std::string oneLineName(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return name;
}

RankLine lineOf(const nlohmann::json& data, const char* key, bool korean) {
    const nlohmann::json* e = reply_field::object(data, key);
    if (!e) return {};
    const std::string rank = reply_field::text(*e, "rank");
    if (!shownRank(rank)) return {};
    return {rankText(rank, korean), oneLineName(reply_field::text(*e, "user_name")), rankedMoneyText(*e)};
}

}  // namespace

std::string rankedMoneyText(const nlohmann::json& entry) {
    const Money m = scoreMoney(digits(reply_field::text(entry, "score0")), digits(reply_field::text(entry, "score1")));
    return WhaTooUtility::getMoneyTextBase(m);
}

std::string rankText(const std::string& rank, bool korean) {
    if (rank.empty() || rank.find_first_not_of("0123456789") != std::string::npos) return rank;
    if (korean) return rank + "등";
    // 11, 12 and 13 (and 111, 212 …) take "th" whatever their last digit.
    const char last = rank.back();
    const bool teen = rank.size() >= 2 && rank[rank.size() - 2] == '1';
    const char* suffix = teen ? "th" : last == '1' ? "st" : last == '2' ? "nd" : last == '3' ? "rd" : "th";
    return rank + suffix;
}

std::optional<RankStrip> rankStripFrom(const ServerReply& reply, bool korean) {
    if (!reply.is("200") || !reply.data.is_object()) return std::nullopt;
    return RankStrip{lineOf(reply.data, "my_rank", korean), lineOf(reply.data, "my_rank_up", korean),
                     lineOf(reply.data, "my_rank_down", korean)};
}

std::optional<std::vector<RankRow>> rankRowsFrom(const ServerReply& reply, bool korean) {
    if (!reply.is("200") || !reply.data.is_object()) return std::nullopt;
    std::string myRank;
    const auto* mine = reply_field::object(reply.data, "my_rank");
    if (mine) myRank = reply_field::text(*mine, "rank");
    if (!shownRank(myRank)) myRank.clear();
    std::vector<RankRow> rows;
    bool listed = false;
    if (const auto* list = reply_field::array(reply.data, "rank_list")) {
        for (const auto& e : *list) {
            const std::string rank = reply_field::text(e, "rank");
            if (!shownRank(rank)) continue;
            const bool isMine = !myRank.empty() && rank == myRank;
            listed = listed || isMine;
            rows.push_back(
                {rankText(rank, korean), oneLineName(reply_field::text(e, "user_name")), rankedMoneyText(e), isMine});
        }
    }
    // A player below the list's end still finds a row of their own: theirs follows the list.
    if (mine && !myRank.empty() && !listed)
        rows.push_back({rankText(myRank, korean), oneLineName(reply_field::text(*mine, "user_name")),
                        rankedMoneyText(*mine), true});
    return rows;
}

}  // namespace velmora
