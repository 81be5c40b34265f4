/*
 * Ties each endpoint to its path, its log name and the fields its request body must hold, and
 * checks the backup object carried in save_data. parsePacket only picks the field list and leaves
 * the reading to the shared protocol parser. parseBackup is a separate step that tests purse,
 * coffer and item in that order, stops at the first one that does not fit, and sets canonical only
 * when all three have passed.
 */
#include "packets.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/json_read.hpp"
#include "core/money.hpp"

namespace velmora::server {
namespace {

std::optional<std::uint64_t> asUnsigned(const nlohmann::json& v) {
    // The unsigned test comes first because is_number_integer is also true for unsigned values,
    // and one above the signed 64-bit range would turn negative if read as signed. A number with a
    // fraction part, even 3.0, is neither and gives nothing.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= 0) return static_cast<std::uint64_t>(i);
    }
    return std::nullopt;
}

// The packet each endpoint reads; the backup and its check read the same packet.
const std::vector<protocol::FieldSpec>& fieldsOf(Endpoint e) {
    using protocol::fieldsOf;
    // The using declaration above hides this function's own name, so these calls reach the
    // protocol's template. Each list is built once, on the first call, and lives on, which lets
    // the function return a reference.
    static const auto versionCheck = fieldsOf<VersionCheckPacket>();
    static const auto gameList = fieldsOf<GameListPacket>();
    static const auto member = fieldsOf<MemberInfoPacket>();
    static const auto rankInput = fieldsOf<RankInputPacket>();
    static const auto rankingView = fieldsOf<RankingViewPacket>();
    static const auto reward = fieldsOf<RecommendRewardPacket>();
    static const auto input = fieldsOf<RecommendIdInputPacket>();
    static const auto save = fieldsOf<GameDataSavePacket>();
    static const auto load = fieldsOf<GameDataLoadPacket>();
    switch (e) {
        case Endpoint::GameList: return gameList;
        case Endpoint::VersionCheck: return versionCheck;
        case Endpoint::RecommendReward: return reward;
        case Endpoint::RecommendInput: return input;
        case Endpoint::Member: return member;
        case Endpoint::RankInput: return rankInput;
        case Endpoint::RankingView: return rankingView;
        case Endpoint::SaveCheck: return save;
        case Endpoint::Save: return save;
        case Endpoint::Load: return load;
    }
    // Each enumerator has returned by now; this only gives a result for a value outside the enum.
    return rankingView;
}

}  // namespace

const std::vector<EndpointInfo>& endpoints() {
    namespace path = protocol::path;
    static const std::vector<EndpointInfo> all{
        {Endpoint::GameList, path::GAME_LIST, "game_list"},
        {Endpoint::VersionCheck, path::VERSION_CHECK, "version_check"},
        {Endpoint::RecommendReward, path::RECOMMEND_REWARD, "recommend_reward"},
        {Endpoint::RecommendInput, path::RECOMMEND_INPUT, "recommend_input"},
        {Endpoint::Member, path::MEMBER, "member"},
        {Endpoint::RankInput, path::RANK_INPUT, "ranking_input"},
        {Endpoint::RankingView, path::RANKING_VIEW, "ranking_view"},
        {Endpoint::SaveCheck, path::GAME_DATA_SAVE_CHECK, "save_check"},
        {Endpoint::Save, path::GAME_DATA_SAVE, "save"},
        {Endpoint::Load, path::GAME_DATA_LOAD, "load"},
    };
    return all;
}

ParseResult parsePacket(Endpoint endpoint, std::string_view body) {
    return protocol::parsePacket(fieldsOf(endpoint), body);
}

BackupResult parseBackup(std::string_view saveData) {
    BackupResult out;
    nlohmann::json doc = velmora::readJson(saveData);
    // Text that cannot be parsed and valid JSON of another kind, such as an array, end in the same
    // error.
    if (doc.is_discarded() || !doc.is_object()) {
        out.error = "save_data is not a JSON object";
        return out;
    }
    auto money = doc.find("game_money");
    auto coffer = doc.find("coffer_money");
    auto item = doc.find("item");
    // The game's own rule for a purse read back from a backup: whatever is stored here, a restore
    // accepts.
    if (money == doc.end() || !money->is_string() ||
        !velmora::Money::parsePurse(money->get_ref<const std::string&>())) {
        out.error = "game_money must be a non-negative decimal text of at most " +
                    std::to_string(velmora::Money::MAX_TEXT_LENGTH) + " digits";
        return out;
    }
    if (coffer == doc.end() || !coffer->is_string()) {
        out.error = "coffer_money must be a text";
        return out;
    }
    const auto& cofferText = coffer->get_ref<const std::string&>();
    // Only the coffer may be empty, so the empty text is let through before parsePurse sees it.
    if (!cofferText.empty() && !velmora::Money::parsePurse(cofferText)) {
        out.error = "coffer_money must be empty or a non-negative decimal text of at most " +
                    std::to_string(velmora::Money::MAX_TEXT_LENGTH) + " digits";
        return out;
    }
    // A missing key must not be dereferenced, so it becomes nullopt and is refused below together
    // with wrong types and negative numbers.
    std::optional<std::uint64_t> count = item == doc.end() ? std::nullopt : asUnsigned(*item);
    // The count must fit a signed 32-bit integer: 2147483647 passes and 2147483648 is refused.
    if (!count || *count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        out.error = "item must be a non-negative integer";
        return out;
    }
    // ordered_json keeps the order of insertion, so equal values give the same text whatever order
    // the client used. Other keys of the input are dropped, and the money texts are copied as
    // sent.
    nlohmann::ordered_json canonical;
    canonical["game_money"] = money->get<std::string>();
    canonical["coffer_money"] = cofferText;
    canonical["item"] = *count;
    out.canonical = canonical.dump();
    return out;
}

}  // namespace velmora::server
