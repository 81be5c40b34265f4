#pragma once
// The request packets the game posts to its server, defined once for both ends.
//
// Each packet is a plain record whose fields are listed once, in wire order, with their kind (a text
// or a non-negative 64-bit number) and the longest text the server takes. The game writes a packet
// with toJson(): a JSON object with one key per field in that order, texts as JSON strings (a text
// never set goes out as ""), numbers as JSON numbers, and an optional field left out while empty. The
// server reads a body with parsePacket(): strictly, every field present with the right JSON type,
// within its length; keys the packet does not name are ignored; anything else is refused before any
// rule runs, so a bad request changes nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace velmora {

namespace protocol {

// The endpoints' paths below the API base; the product's own endpoints sit in the "velmora/" folder.
namespace path {
inline constexpr std::string_view GAME_LIST = "game_list.php";
inline constexpr std::string_view VERSION_CHECK = "version_check.php";
inline constexpr std::string_view RECOMMEND_REWARD = "recommend_reward.php";
inline constexpr std::string_view RECOMMEND_INPUT = "recommend_input.php";
inline constexpr std::string_view MEMBER = "velmora/member.php";
inline constexpr std::string_view RANK_INPUT = "velmora/ranking_input.php";
inline constexpr std::string_view RANKING_VIEW = "velmora/ranking_view.php";
inline constexpr std::string_view GAME_DATA_SAVE_CHECK = "velmora/game_data_save_check.php";
inline constexpr std::string_view GAME_DATA_SAVE = "velmora/game_data_save.php";
inline constexpr std::string_view GAME_DATA_LOAD = "velmora/game_data_load.php";
}  // namespace path

// Longest texts accepted, in bytes.
inline constexpr std::size_t MAX_ID_BYTES = 128;
inline constexpr std::size_t MAX_TEXT_BYTES = 256;
inline constexpr std::size_t MAX_SAVE_DATA_BYTES = 16 * 1024;
inline constexpr std::size_t MAX_TOKEN_BYTES = 128;

enum class FieldKind { Text, Unsigned };

// One field as the wire sees it.
struct FieldSpec {
    std::string_view name;
    FieldKind kind;
    std::size_t maxBytes;  // texts only
    bool optional;         // may be left out (a field older games do not send); read as empty
};

// One field of a packet record: its wire description and the member that holds it.
template <class P, class M>
struct PacketField {
    FieldSpec spec;
    M P::*member;
};

template <class P>
constexpr PacketField<P, std::string> text(std::string_view name, std::string P::*member,
                                           std::size_t maxBytes = MAX_TEXT_BYTES, bool optional = false) {
    return {{name, FieldKind::Text, maxBytes, optional}, member};
}
template <class P>
constexpr PacketField<P, std::uint64_t> number(std::string_view name, std::uint64_t P::*member) {
    return {{name, FieldKind::Unsigned, 0, false}, member};
}

// The wire description of a packet record, in field order.
template <class P>
std::vector<FieldSpec> fieldsOf() {
    return std::apply([](const auto&... f) { return std::vector<FieldSpec>{f.spec...}; }, P::fields());
}

// The JSON text of a packet whose fields are given in wire order; `texts` and `numbers` by name.
std::string writePacket(const std::vector<FieldSpec>& fields, const std::map<std::string_view, std::string>& texts,
                        const std::map<std::string_view, std::uint64_t>& numbers);

template <class P>
std::string toJson(const P& packet) {
    std::map<std::string_view, std::string> texts;
    std::map<std::string_view, std::uint64_t> numbers;
    std::apply(
        [&](const auto&... f) {
            (([&] {
                 if constexpr (std::is_same_v<std::remove_cvref_t<decltype(packet.*(f.member))>, std::string>)
                     texts.emplace(f.spec.name, packet.*(f.member));
                 else
                     numbers.emplace(f.spec.name, packet.*(f.member));
             }()),
             ...);
        },
        P::fields());
    return writePacket(fieldsOf<P>(), texts, numbers);
}

// A body as the server read it: its texts by field name and its two numbers.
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

// Reads `body` strictly as a packet of `fields`.
ParseResult parsePacket(const std::vector<FieldSpec>& fields, std::string_view body);

}  // namespace protocol

struct VersionCheckPacket {
    std::string package_name, store;
    static constexpr auto fields() {
        using P = VersionCheckPacket;
        return std::make_tuple(protocol::text("package_name", &P::package_name), protocol::text("store", &P::store));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

struct GameListPacket {
    std::string package_name, adult_check, global_check, store;
    static constexpr auto fields() {
        using P = GameListPacket;
        return std::make_tuple(protocol::text("package_name", &P::package_name),
                               protocol::text("adult_check", &P::adult_check),
                               protocol::text("global_check", &P::global_check), protocol::text("store", &P::store));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

struct MemberInfoPacket {
    std::string user_id, user_name, phone_model, sdk_version, game_version, store;
    static constexpr auto fields() {
        using P = MemberInfoPacket;
        return std::make_tuple(
            protocol::text("user_id", &P::user_id, protocol::MAX_ID_BYTES), protocol::text("user_name", &P::user_name),
            protocol::text("phone_model", &P::phone_model), protocol::text("sdk_version", &P::sdk_version),
            protocol::text("game_version", &P::game_version), protocol::text("store", &P::store));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

// The player's money as the two numbers the ranking orders by (see score.hpp).
struct RankInputPacket {
    std::string user_id;
    std::uint64_t score0 = 0, score1 = 0;
    static constexpr auto fields() {
        using P = RankInputPacket;
        return std::make_tuple(protocol::text("user_id", &P::user_id, protocol::MAX_ID_BYTES),
                               protocol::number("score0", &P::score0), protocol::number("score1", &P::score1));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

struct RankingViewPacket {
    std::string user_id;
    static constexpr auto fields() {
        return std::make_tuple(protocol::text("user_id", &RankingViewPacket::user_id, protocol::MAX_ID_BYTES));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

struct RecommendRewardPacket {
    std::string store, package_name, user_id;
    static constexpr auto fields() {
        using P = RecommendRewardPacket;
        return std::make_tuple(protocol::text("store", &P::store), protocol::text("package_name", &P::package_name),
                               protocol::text("user_id", &P::user_id, protocol::MAX_ID_BYTES));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

struct RecommendIdInputPacket {
    std::string store, package_name, user_id, recommend_id;
    static constexpr auto fields() {
        using P = RecommendIdInputPacket;
        return std::make_tuple(protocol::text("store", &P::store), protocol::text("package_name", &P::package_name),
                               protocol::text("user_id", &P::user_id, protocol::MAX_ID_BYTES),
                               protocol::text("recommend_id", &P::recommend_id, protocol::MAX_ID_BYTES));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

// A backup, or the check before one: save_data is the backup object's JSON text.
struct GameDataSavePacket {
    std::string user_id, save_data;
    static constexpr auto fields() {
        using P = GameDataSavePacket;
        return std::make_tuple(protocol::text("user_id", &P::user_id, protocol::MAX_ID_BYTES),
                               protocol::text("save_data", &P::save_data, protocol::MAX_SAVE_DATA_BYTES));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

struct GameDataLoadPacket {
    std::string user_id;
    std::string restore_token;  // left out of the packet when empty
    static constexpr auto fields() {
        using P = GameDataLoadPacket;
        return std::make_tuple(protocol::text("user_id", &P::user_id, protocol::MAX_ID_BYTES),
                               protocol::text("restore_token", &P::restore_token, protocol::MAX_TOKEN_BYTES, true));
    }
    std::string toJson() const { return protocol::toJson(*this); }
};

}  // namespace velmora
