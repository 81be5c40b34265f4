#include "services/packets.hpp"

#include "data/tables/game_info.hpp"

#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using Ordered = nlohmann::ordered_json;

// A name from the operating system may carry bytes that are not UTF-8; they are replaced rather
// than failing the request.
std::string dump(const Ordered& j) { return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace

std::string VersionCheckPacket::toJson() const {
    Ordered j;
    j["package_name"] = package_name;
    j["store"] = store;
    return dump(j);
}

std::string GameListPacket::toJson() const {
    Ordered j;
    j["package_name"] = package_name;
    j["adult_check"] = adult_check;
    j["global_check"] = global_check;
    j["store"] = store;
    return dump(j);
}

std::string MemberInfoPacket::toJson() const {
    Ordered j;
    j["user_id"] = user_id;
    j["user_name"] = user_name;
    j["phone_model"] = phone_model;
    j["sdk_version"] = sdk_version;
    j["game_version"] = game_version;
    j["store"] = store;
    return dump(j);
}

std::string RankInputPacket::toJson() const {
    Ordered j;
    j["user_id"] = user_id;
    j["score0"] = score0;
    j["score1"] = score1;
    return dump(j);
}

std::string RankingViewPacket::toJson() const {
    Ordered j;
    j["user_id"] = user_id;
    return dump(j);
}

std::string RecommendRewardPacket::toJson() const {
    Ordered j;
    j["store"] = store;
    j["package_name"] = package_name;
    j["user_id"] = user_id;
    return dump(j);
}

std::string RecommendIdInputPacket::toJson() const {
    Ordered j;
    j["store"] = store;
    j["package_name"] = package_name;
    j["user_id"] = user_id;
    j["recommend_id"] = recommend_id;
    return dump(j);
}

std::string GameDataSavePacket::toJson() const {
    Ordered j;
    j["user_id"] = user_id;
    j["save_data"] = save_data;
    return dump(j);
}

std::string GameDataLoadPacket::toJson() const {
    Ordered j;
    j["user_id"] = user_id;
    if (!restore_token.empty()) j["restore_token"] = restore_token;
    return dump(j);
}

VersionCheckPacket versionCheckPacket() {
    return VersionCheckPacket{std::string(GameInfo::PACKAGE_NAME), std::string(GameInfo::STORE)};
}

GameListPacket gameListPacket() {
    return GameListPacket{std::string(GameInfo::PACKAGE_NAME), std::string(GameInfo::ADULT_CHECK),
                          std::string(GameInfo::GLOBAL_CHECK), std::string(GameInfo::STORE)};
}

MemberInfoPacket memberInfoPacket(const std::string& phoneModel) {
    MemberInfoPacket p;
    p.user_id = GameInfo::userId;
    p.user_name = GameInfo::userName;
    p.phone_model = phoneModel;
    p.game_version = std::string(GameInfo::VERSION);
    p.store = std::string(GameInfo::STORE);
    return p;
}

RecommendRewardPacket recommendRewardPacket() {
    return RecommendRewardPacket{std::string(GameInfo::STORE), std::string(GameInfo::PACKAGE_NAME), GameInfo::userId};
}

RecommendIdInputPacket recommendIdInputPacket(const std::string& recommendId) {
    return RecommendIdInputPacket{std::string(GameInfo::STORE), std::string(GameInfo::PACKAGE_NAME), GameInfo::userId,
                                  recommendId};
}

}  // namespace velmora
