/*
 * Converts between the player's money and the server's two scores, and reads ranking replies into
 * plain rows and lines. Both directions share the base 10^19, so a change to one has to be made in
 * the other.
 */
#include "services/ranking_rules.hpp"

#include "core/money.hpp"
#include "core/whatoo_utility.hpp"
#include "services/server_reply.hpp"

#include <limits>

namespace velmora {
namespace {

// 10^19 is the largest power of ten that fits in 64 bits, so a remainder by it fits too. It is
// built once, on first use.
const Money::Int& tenToThe19() {
    static const Money::Int v = [] {
        Money::Int t = 1;
        for (int i = 0; i < 19; ++i) t *= 10;
        return t;
    }();
    return v;
}

// A text of decimal digits as money; anything else as 0.
Money digits(const std::string& text) {
    // The check comes before parsing so that a sign, a point or a unit gives 0.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return Money(0);
    return Money::parseOr(text, Money(0));
}

RankLine lineOf(const nlohmann::json& data, const char* key, const char* suffix) {
    const nlohmann::json* e = reply_field::object(data, key);
    // Returns before the suffix is added, so an absent line is blank and not a lone "th".
    if (!e) return {};
    return {reply_field::text(*e, "rank") + suffix, reply_field::text(*e, "user_name"), rankedMoneyText(*e)};
}

}  // namespace

Score splitScore(const std::string& moneyText) {
    auto parsed = Money::parse(moneyText);
    if (!parsed || parsed->sign() < 0) return {};
    const Money::Int& m = parsed->value();
    const Money::Int hi = m / tenToThe19();
    const Money::Int lo = m % tenToThe19();
    constexpr auto MAX = std::numeric_limits<std::uint64_t>::max();
    // Above the limit both parts take their largest value, the second being 10^19 - 1, so such a
    // score ranks no lower than one that fits.
    if (hi > Money::Int(MAX)) return {MAX, 9999999999999999999ull};
    return {static_cast<std::uint64_t>(hi), static_cast<std::uint64_t>(lo)};
}

std::string rankedMoneyText(const nlohmann::json& entry) {
    // Scores "2" and "5" give 2 × 10^19 + 5, that is 20000000000000000005, before formatting.
    Money m = digits(reply_field::text(entry, "score0")) * Money(Money::Int(tenToThe19())) +
              digits(reply_field::text(entry, "score1"));
    return WhaTooUtility::getMoneyTextBase(m);
}

std::optional<RankStrip> rankStripFrom(const ServerReply& reply) {
    if (!reply.is("200") || !reply.data.is_object()) return std::nullopt;
    return RankStrip{lineOf(reply.data, "my_rank", "th"), lineOf(reply.data, "my_rank_up", "등"),
                     lineOf(reply.data, "my_rank_down", "등")};
}

std::optional<std::vector<RankRow>> rankRowsFrom(const ServerReply& reply) {
    if (!reply.is("200") || !reply.data.is_object()) return std::nullopt;
    std::string myRank;
    // Stays empty when the reply has no own rank; the test below then marks no row, not even one
    // whose rank is empty too.
    if (const auto* mine = reply_field::object(reply.data, "my_rank")) myRank = reply_field::text(*mine, "rank");
    std::vector<RankRow> rows;
    if (const auto* list = reply_field::array(reply.data, "rank_list")) {
        for (const auto& e : *list) {
            // Kept without its suffix for the comparison with myRank; entries that share the
            // player's rank are all marked.
            const std::string rank = reply_field::text(e, "rank");
            rows.push_back({rank + "th", reply_field::text(e, "user_name"), rankedMoneyText(e),
                            !myRank.empty() && rank == myRank});
        }
    }
    return rows;
}

}  // namespace velmora
