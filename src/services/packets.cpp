/*
 * Builds request packets from the values GameInfo holds at the moment of the call. A packet made
 * before the sign-in therefore keeps its empty id even if the sign-in finishes before it is sent.
 */
#include "services/packets.hpp"

#include "data/tables/game_info.hpp"

namespace velmora {

VersionCheckPacket versionCheckPacket() {
    return VersionCheckPacket{std::string(GameInfo::PACKAGE_NAME), std::string(GameInfo::STORE)};
}

GameListPacket gameListPacket() {
    // Filled by position with values that are all text, so two swapped arguments would still
    // compile; the order must follow the struct. The referral packets below start with the store
    // instead.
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
