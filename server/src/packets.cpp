#include "packets.hpp"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/json_read.hpp"
#include "core/money.hpp"

namespace velmora::server {
namespace {

enum class Kind { Text, Unsigned };
struct Field {
    std::string_view name;
    Kind kind;
    std::size_t maxBytes;
    bool optional = false;  // may be left out (a field older games do not send); read as empty
};

const std::vector<Field>& fieldsOf(Endpoint e) {
    static const Field userId{"user_id", Kind::Text, MAX_ID_BYTES};
    static const Field store{"store", Kind::Text, MAX_TEXT_BYTES};
    static const Field package{"package_name", Kind::Text, MAX_TEXT_BYTES};
    static const std::vector<Field> versionCheck{package, store};
    static const std::vector<Field> gameList{package, {"adult_check", Kind::Text, MAX_TEXT_BYTES},
                                             {"global_check", Kind::Text, MAX_TEXT_BYTES}, store};
    static const std::vector<Field> member{userId,
                                           {"user_name", Kind::Text, MAX_TEXT_BYTES},
                                           {"phone_model", Kind::Text, MAX_TEXT_BYTES},
                                           {"sdk_version", Kind::Text, MAX_TEXT_BYTES},
                                           {"game_version", Kind::Text, MAX_TEXT_BYTES},
                                           store};
    static const std::vector<Field> rankInput{userId, {"score0", Kind::Unsigned, 0}, {"score1", Kind::Unsigned, 0}};
    static const std::vector<Field> onlyUser{userId};
    static const std::vector<Field> reward{store, package, userId};
    static const std::vector<Field> input{store, package, userId, {"recommend_id", Kind::Text, MAX_ID_BYTES}};
    static const std::vector<Field> save{userId, {"save_data", Kind::Text, MAX_SAVE_DATA_BYTES}};
    static const std::vector<Field> load{userId, {"restore_token", Kind::Text, MAX_TOKEN_BYTES, true}};
    switch (e) {
        case Endpoint::GameList: return gameList;
        case Endpoint::VersionCheck: return versionCheck;
        case Endpoint::RecommendReward: return reward;
        case Endpoint::RecommendInput: return input;
        case Endpoint::Member: return member;
        case Endpoint::RankInput: return rankInput;
        case Endpoint::RankingView: return onlyUser;
        case Endpoint::SaveCheck: return save;
        case Endpoint::Save: return save;
        case Endpoint::Load: return load;
    }
    return onlyUser;
}

std::optional<std::uint64_t> asUnsigned(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= 0) return static_cast<std::uint64_t>(i);
    }
    return std::nullopt;
}

}  // namespace

const std::vector<EndpointInfo>& endpoints() {
    static const std::vector<EndpointInfo> all{
        {Endpoint::GameList, "game_list.php", "game_list"},
        {Endpoint::VersionCheck, "version_check.php", "version_check"},
        {Endpoint::RecommendReward, "recommend_reward.php", "recommend_reward"},
        {Endpoint::RecommendInput, "recommend_input.php", "recommend_input"},
        {Endpoint::Member, "velmora/member.php", "member"},
        {Endpoint::RankInput, "velmora/ranking_input.php", "ranking_input"},
        {Endpoint::RankingView, "velmora/ranking_view.php", "ranking_view"},
        {Endpoint::SaveCheck, "velmora/game_data_save_check.php", "save_check"},
        {Endpoint::Save, "velmora/game_data_save.php", "save"},
        {Endpoint::Load, "velmora/game_data_load.php", "load"},
    };
    return all;
}

const std::string& Packet::get(std::string_view field) const {
    static const std::string empty;
    auto it = text.find(field);
    return it == text.end() ? empty : it->second;
}

ParseResult parsePacket(Endpoint endpoint, std::string_view body) {
    ParseResult out;
    // The parser also refuses text that is not valid UTF-8 inside strings.
    // Nesting is limited before anything is built: a body a few hundred thousand levels deep would
    // otherwise overflow the stack of the thread that reads it.
    velmora::JsonRead<nlohmann::json> read = velmora::readJsonChecked(body);
    if (read.tooDeep) {
        out.error = "the body is nested deeper than " + std::to_string(velmora::MAX_JSON_DEPTH) + " levels";
        return out;
    }
    nlohmann::json doc = std::move(read.value);
    if (doc.is_discarded()) {
        out.error = "the body is not JSON";
        return out;
    }
    if (!doc.is_object()) {
        out.error = "the body is not a JSON object";
        return out;
    }
    Packet packet;
    for (const Field& f : fieldsOf(endpoint)) {
        auto it = doc.find(std::string(f.name));
        if (it == doc.end()) {
            if (f.optional) continue;
            out.error = "missing field " + std::string(f.name);
            return out;
        }
        if (f.kind == Kind::Text) {
            if (!it->is_string()) {
                out.error = "field " + std::string(f.name) + " must be a string";
                return out;
            }
            const auto& s = it->get_ref<const std::string&>();
            if (s.size() > f.maxBytes) {
                out.error = "field " + std::string(f.name) + " is too long";
                return out;
            }
            if (s.find('\0') != std::string::npos) {
                out.error = "field " + std::string(f.name) + " holds a NUL character";
                return out;
            }
            packet.text.emplace(std::string(f.name), s);
        } else {
            auto v = asUnsigned(*it);
            if (!v) {
                out.error = "field " + std::string(f.name) + " must be a non-negative 64-bit integer";
                return out;
            }
            (f.name == "score0" ? packet.score0 : packet.score1) = *v;
        }
    }
    out.packet = std::move(packet);
    return out;
}

BackupResult parseBackup(std::string_view saveData) {
    BackupResult out;
    nlohmann::json doc = velmora::readJson(saveData);
    if (doc.is_discarded() || !doc.is_object()) {
        out.error = "save_data is not a JSON object";
        return out;
    }
    auto money = doc.find("game_money");
    auto coffer = doc.find("coffer_money");
    auto item = doc.find("item");
    // The game's own rule for a purse read back from a backup: whatever is stored here, a restore
    // accepts.
    if (money == doc.end() || !money->is_string() || !velmora::Money::parsePurse(money->get_ref<const std::string&>())) {
        out.error = "game_money must be a non-negative decimal text of at most " +
                    std::to_string(velmora::Money::MAX_TEXT_LENGTH) + " digits";
        return out;
    }
    if (coffer == doc.end() || !coffer->is_string()) {
        out.error = "coffer_money must be a text";
        return out;
    }
    const auto& cofferText = coffer->get_ref<const std::string&>();
    if (!cofferText.empty() && !velmora::Money::parsePurse(cofferText)) {
        out.error = "coffer_money must be empty or a non-negative decimal text of at most " +
                    std::to_string(velmora::Money::MAX_TEXT_LENGTH) + " digits";
        return out;
    }
    std::optional<std::uint64_t> count = item == doc.end() ? std::nullopt : asUnsigned(*item);
    if (!count || *count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        out.error = "item must be a non-negative integer";
        return out;
    }
    nlohmann::ordered_json canonical;
    canonical["game_money"] = money->get<std::string>();
    canonical["coffer_money"] = cofferText;
    canonical["item"] = *count;
    out.canonical = canonical.dump();
    return out;
}

}  // namespace velmora::server
