/*
 * Turns referral replies into decisions the lobby can act on, without touching any panel or the
 * player's money. Both outcome functions first test for a missing answer, then the result code,
 * and share paid() for "200", so a payment is read the same way in either flow. The link helpers
 * stand apart and work on plain text.
 */
#include "services/referral_rules.hpp"

#include "core/money.hpp"
#include "data/tables/game_info.hpp"
#include "services/gcross.hpp"
#include "services/server_reply.hpp"

namespace velmora {
namespace {

// "money" of a reward as a canonical non-negative decimal text; none for anything else.
std::optional<std::string> rewardMoney(const nlohmann::json& data) {
    // The digit test comes before parsing so that "-5", "+5" and "1.5" are refused; an absent
    // field reads as "" and is refused too.
    const std::string text = reply_field::text(data, "money");
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    auto m = Money::parse(text);
    if (!m) return std::nullopt;
    return m->str();
}

// The braced lists follow the order silent, kind, textKey, money. Kind 0 is given only once the
// money has been read.
ReferralOutcome paid(const ServerReply& reply) {
    if (!reply.data.is_object()) return {false, 2, "net_error_1", {}};
    auto money = rewardMoney(reply.data);
    if (!money) return {false, 2, "net_error_1", {}};
    return {false, 0, {}, *money};
}

}  // namespace

// For "a?bc?d" the marks are at 1 and 4, so two characters from position 2 give "bc". A link
// ending in its first "?" gives an empty text, not none.
std::optional<std::string> inviterFromDeepLink(const std::string& url) {
    const auto first = url.find('?');
    if (first == std::string::npos) return std::nullopt;
    const auto next = url.find('?', first + 1);
    return url.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
}

// The "201" outcome also has kind 0 but no money, so callers must test silent before kind.
ReferralOutcome recommendRewardOutcome(const ServerReply& reply) {
    if (!reply.answered) return {false, 2, "net_error_2", {}};
    if (reply.code == "201") return {true, 0, {}, {}};
    if (reply.code == "200") return paid(reply);
    return {false, 2, "net_error_1", {}};
}

// The keys do not follow the codes in order: "303" gives "net_error_7", while "401" and "402" give
// 5 and 6. "201" has no silent case here.
ReferralOutcome recommendInputOutcome(const ServerReply& reply) {
    if (!reply.answered) return {false, 2, "net_error_2", {}};
    if (reply.code == "200") return paid(reply);
    if (reply.code == "301") return {false, 1, "net_error_3", {}};
    if (reply.code == "302") return {false, 1, "net_error_4", {}};
    if (reply.code == "303") return {false, 1, "net_error_7", {}};
    if (reply.code == "401") return {false, 1, "net_error_5", {}};
    if (reply.code == "402") return {false, 1, "net_error_6", {}};
    return {false, 2, "net_error_1", {}};
}

// The path is joined without a slash, so apiBase must end in "/". Only the player's id is escaped.
std::string shareLink(const std::string& apiBase, const std::string& userId) {
    return apiBase + "recommend.php?store=" + std::string(GameInfo::STORE) +
           "&package_name=" + std::string(GameInfo::PACKAGE_NAME) + "&id=" + GCross::escapeUrl(userId);
}

}  // namespace velmora
