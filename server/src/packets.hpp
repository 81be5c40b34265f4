#pragma once
// The server's endpoints and the request packets they read. The packets, their fields and the strict
// reading are the protocol the server shares with the game (protocol/packets.hpp): the body must be
// one JSON object holding every field of its packet with the right JSON type (texts as strings, the
// two scores as non-negative integers). Keys the packet does not name are ignored. Anything else is
// refused before any rule runs, so a bad request changes nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/packets.hpp"

namespace velmora::server {

enum class Endpoint {
    GameList,
    VersionCheck,
    RecommendReward,
    RecommendInput,
    Member,
    RankInput,
    RankingView,
    SaveCheck,
    Save,
    Load,
};

struct EndpointInfo {
    Endpoint endpoint;
    std::string_view path;  // below the base path
    std::string_view name;  // for the access log
};
// Every endpoint, in a fixed order.
const std::vector<EndpointInfo>& endpoints();

using Packet = protocol::Packet;
using ParseResult = protocol::ParseResult;

// Reads `body` as the packet of `endpoint`.
ParseResult parsePacket(Endpoint endpoint, std::string_view body);

// The backup object carried in save_data: "game_money" a decimal text, "coffer_money" empty or a
// decimal text, "item" a non-negative integer. Returns its canonical JSON text, or an error.
struct BackupResult {
    std::optional<std::string> canonical;
    std::string error;
};
BackupResult parseBackup(std::string_view saveData);

// Longest texts accepted, in bytes.
using protocol::MAX_ID_BYTES;
using protocol::MAX_SAVE_DATA_BYTES;
using protocol::MAX_TEXT_BYTES;
using protocol::MAX_TOKEN_BYTES;

}  // namespace velmora::server
