#pragma once
// The request packets as the game fills them: the packets themselves, their fields and their JSON
// text are the protocol the game shares with its server (protocol/packets.hpp).
#include <string>

#include "protocol/packets.hpp"

namespace velmora {

// The packets as the game fills them now: identity from GameInfo, the player from GameInfo's
// userId/userName at this moment (empty before sign-in).
VersionCheckPacket versionCheckPacket();
GameListPacket gameListPacket();
// `phoneModel` is the device's model as the platform reports it; sdk_version stays empty.
MemberInfoPacket memberInfoPacket(const std::string& phoneModel);
RecommendRewardPacket recommendRewardPacket();
RecommendIdInputPacket recommendIdInputPacket(const std::string& recommendId);

}  // namespace velmora
