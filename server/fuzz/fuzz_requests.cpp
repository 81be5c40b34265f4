// Fuzz target for what the server reads from the network: the first byte picks the endpoint, the
// rest is the request body. A body the reader accepts goes on through the rules into a database in
// memory, so the whole path from bytes to stored rows is exercised.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game_rules.hpp"
#include "money_text.hpp"
#include "packets.hpp"
#include "storage.hpp"

using namespace velmora::server;

namespace {

struct World {
    std::unique_ptr<Storage> storage = openStorage(":memory:", 1);
    GameRules rules{*storage, [] {
                        ServerConfig c = ServerConfig::builtIn();
                        c.computers.count = 20;
                        return c;
                    }(),
                    [] { return std::int64_t(1'800'000'000); }};
    World() {
        rules.seedComputerPlayers();
        MemberReport m{"fuzz", "fuzzer", "", "", ""};
        storage->reportMember(m, "hash", 1'800'000'000);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    if (size == 0) return 0;
    const auto& all = endpoints();
    Endpoint endpoint = all[data[0] % all.size()].endpoint;
    std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);

    ParseResult parsed = parsePacket(endpoint, body);
    if (!parsed.packet) {
        if (parsed.error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    // The backup reader on its own, on the raw body too.
    BackupResult backup = parseBackup(body);
    if (backup.canonical) {
        BackupResult again = parseBackup(*backup.canonical);
        if (!again.canonical || *again.canonical != *backup.canonical) __builtin_trap();
    }
    // Half of the requests act as the fuzz member, half as whoever the packet names.
    std::string secret = (data[0] & 0x80) ? "hash" : "";
    Packet packet = *parsed.packet;
    if (data[0] & 0x40) packet.text["user_id"] = "fuzz";
    Reply reply = world.rules.handle(endpoint, packet, secret, Origin{"http://127.0.0.1:1", "/api/"});
    if (reply.code.empty()) __builtin_trap();
    std::string text = reply.body();
    if (text.empty() || text.front() != '{') __builtin_trap();
    return 0;
}
