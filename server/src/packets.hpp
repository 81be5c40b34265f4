#pragma once
// The request packets the game posts, read strictly: the body must be one JSON object holding every
// field of its packet with the right JSON type (texts as strings, the two scores as non-negative
// integers). Keys the packet does not name are ignored. Anything else is refused before any rule
// runs, so a bad request changes nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

struct Packet {
    std::map<std::string, std::string, std::less<>> text;
    std::uint64_t score0 = 0;
    std::uint64_t score1 = 0;
    const std::string& get(std::string_view field) const;  // empty when the packet has no such field
};

struct ParseResult {
    std::optional<Packet> packet;
    std::string error;  // set when packet is empty: what was wrong, for the reply's message
};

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
inline constexpr std::size_t MAX_ID_BYTES = 128;
inline constexpr std::size_t MAX_TEXT_BYTES = 256;
inline constexpr std::size_t MAX_SAVE_DATA_BYTES = 16 * 1024;
inline constexpr std::size_t MAX_TOKEN_BYTES = 128;

}  // namespace velmora::server
