#pragma once
// The referral's rules apart from its panels: the inviter's identifier in a deep link, what each
// reply of the reward collection and the registration leads to, and the share link.
#include <optional>
#include <string>

namespace velmora {

struct ServerReply;

// The text between the link's first "?" and the next "?" (or its end); none for a link without "?".
std::optional<std::string> inviterFromDeepLink(const std::string& url);

// What a referral reply leads to: a reward pop-up of `kind` (0 paid, 1 a refusal that keeps the
// referral panel open, 2 a failure that closes it) with the message of `textKey`, or, for kind 0,
// `money` (a non-negative decimal text) to add to the player's money; `silent` shows nothing.
struct ReferralOutcome {
    bool silent = false;
    int kind = 2;
    std::string textKey;
    std::string money;
};

// The reward collection when the referral panel opens: "201" nothing waits (silent), "200" with
// "result_data" pays "money", other codes "net_error_1", no answer "net_error_2". Money that is not
// a non-negative decimal is no reward ("net_error_1"); nothing is paid.
ReferralOutcome recommendRewardOutcome(const ServerReply& reply);
// The registration of an inviter by hand: "200" with "result_data" pays, "301"/"302"/"303"/"401"/"402" are
// refusals ("net_error_3" … "net_error_7"), other codes "net_error_1", no answer "net_error_2".
ReferralOutcome recommendInputOutcome(const ServerReply& reply);

// The link players share: the API base, "recommend.php?store=…&package_name=…&id=" and the player's id.
std::string shareLink(const std::string& apiBase, const std::string& userId);

}  // namespace velmora
