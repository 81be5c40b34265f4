// Fuzz target for what the server reads from the network. The whole input is first read as the
// bytes of a connection by the request reader, whole and in pieces, which must agree. Then the first
// byte picks the endpoint and the rest is the request body: a body the packet reader accepts goes
// on through the rules into a database in memory, so the whole path from bytes to stored rows is
// exercised.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game_rules.hpp"
#include "money_text.hpp"
#include "packets.hpp"
#include "request_reader.hpp"
#include "storage.hpp"

using namespace velmora::server;

namespace {

// A SQLite file of its own, in the folder the fuzzer runs in (build/server-fuzz/), new for each
// run: the storage reads through connections of its own beside the writer's, which an in-memory
// database would not share.
std::string worldFile() {
    for (const char* f : {"fuzz_world.sqlite", "fuzz_world.sqlite-wal", "fuzz_world.sqlite-shm"}) {
        std::filesystem::remove(f);
    }
    return "fuzz_world.sqlite";
}

struct World {
    std::unique_ptr<Storage> storage = openStorage(worldFile(), 1);
    GameRules rules{*storage,
                    [] {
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

// Reads the bytes as one connection's: all at once, then in pieces whose sizes the bytes give. Both
// must end alike, a complete request within the limits, and its plain form must read back as itself.
void readAsConnection(const std::uint8_t* data, std::size_t size) {
    const ReaderLimits limits{1024, 512};
    std::string whole(reinterpret_cast<const char*>(data), size);
    RequestReader one(limits);
    std::string input = whole;
    RequestReader::State state = one.read(input);

    RequestReader pieces(limits);
    std::string fed;
    RequestReader::State byPieces = RequestReader::State::NeedMore;
    for (std::size_t at = 0; at < size && byPieces == RequestReader::State::NeedMore;) {
        std::size_t n = 1 + data[at] % 7;
        fed.append(whole, at, n);
        at += n;
        byPieces = pieces.read(fed);
    }
    if (byPieces != state) __builtin_trap();
    if (state == RequestReader::State::Failed && pieces.errorStatus() != one.errorStatus()) __builtin_trap();
    if (state != RequestReader::State::Complete) return;
    if (pieces.request() != one.request()) __builtin_trap();
    RequestReader again(ReaderLimits{4096, 512});
    std::string plain = one.request();
    if (again.read(plain) != RequestReader::State::Complete || again.request() != one.request() || !plain.empty()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static World world;
    readAsConnection(data, size);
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
