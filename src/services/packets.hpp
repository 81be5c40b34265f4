#pragma once
// The request packets: plain records whose JSON text has one key per field, in the order declared,
// texts as JSON strings (a text never set goes out as ""), the two scores as JSON numbers.

#include <cstdint>
#include <string>

namespace velmora {

struct VersionCheckPacket {
    std::string package_name, store;
    std::string toJson() const;
};

struct GameListPacket {
    std::string package_name, adult_check, global_check, store;
    std::string toJson() const;
};

struct MemberInfoPacket {
    std::string user_id, user_name, phone_model, sdk_version, game_version, store;
    std::string toJson() const;
};

struct RankInputPacket {
    std::string user_id;
    std::uint64_t score0 = 0, score1 = 0;
    std::string toJson() const;
};

struct RankingViewPacket {
    std::string user_id;
    std::string toJson() const;
};

struct RecommendRewardPacket {
    std::string store, package_name, user_id;
    std::string toJson() const;
};

struct RecommendIdInputPacket {
    std::string store, package_name, user_id, recommend_id;
    std::string toJson() const;
};

struct GameDataSavePacket {
    std::string user_id, save_data;
    std::string toJson() const;
};

struct GameDataLoadPacket {
    std::string user_id;
    std::string restore_token;  // left out of the packet when empty
    std::string toJson() const;
};

// The packets as the game fills them now: identity from GameInfo, the player from GameInfo's
// userId/userName at this moment (empty before sign-in).
VersionCheckPacket versionCheckPacket();
GameListPacket gameListPacket();
// `phoneModel` is the device's model as the platform reports it; sdk_version stays empty.
MemberInfoPacket memberInfoPacket(const std::string& phoneModel);
RecommendRewardPacket recommendRewardPacket();
RecommendIdInputPacket recommendIdInputPacket(const std::string& recommendId);

}  // namespace velmora
