// The online half as the program binds it: its own server on loopback by default, a named server, or
// none; the sign-in profile's secret on every request; the net events in the run log.
#include "app/app.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/run_log.hpp"
#include "data/tables/game_info.hpp"
#include "data/temp_folder.hpp"
#include "engine/engine.hpp"
#include "services/server_client.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Captures the run log's "net" events while a headless App starts, and judges from them how its
// requests went. A NetLines is built before the App so that its sink already listens when the
// first request is logged, and it outlives the App because the sink holds its address. Both tests
// step the engine until the awaited endpoints show up in lines, then read the fields of single
// entries.
struct NetLines {
    std::vector<nlohmann::ordered_json> lines;
    NetLines() {
        RunLog::setSink([this](std::string_view ev, const nlohmann::ordered_json& f) {
            if (ev == "net") lines.push_back(f);
        });
    }
    ~NetLines() { RunLog::setSink({}); }
    // Gives the first entry for an endpoint, or null when none was logged yet. The pointer goes
    // stale once another net event grows the vector, so it is used at once and not kept.
    const nlohmann::ordered_json* find(const std::string& endpoint) const {
        for (const auto& l : lines)
            if (l["endpoint"] == endpoint) return &l;
        return nullptr;
    }
};

TEST(OnlineStart, WithoutAServerNamedTheGameTalksToItsOwnOnLoopbackAndKeepsItsDatabaseInTheDataFolder) {
    const testing::TempFolder folder;
    const fs::path dir = folder / "data";
    {
        NetLines net;
        AppOptions o;
        o.headless = true;
        o.lang = "ko";
        o.dataDir = dir;
        App app(o);
        ASSERT_EQ(app.error(), "");
        // rfind from position 0 tests for a prefix, which leaves the port open.
        EXPECT_EQ(ServerClient::apiBase().rfind("http://127.0.0.1:", 0), 0u) << ServerClient::apiBase();
        Engine& e = app.engine();
        ASSERT_TRUE(e.runUntil([&] { return net.find("velmora/member.php") && net.find("version_check.php"); }, 10));
        EXPECT_EQ((*net.find("velmora/member.php"))["code"], "200");
        EXPECT_EQ((*net.find("game_list.php"))["code"], "200");
        EXPECT_FALSE(GameInfo::userId.empty());
        for (const auto& l : net.lines) EXPECT_FALSE(l.contains("error")) << l.dump();
    }
    // Looked for after the inner block has destroyed the App, while the temporary folder is still
    // in scope.
    EXPECT_TRUE(fs::exists(dir / "server.db"));
}

TEST(OnlineStart, OfflineEveryRequestFailsAtOnceAndTheIntroGoesOn) {
    NetLines net;
    AppOptions o;
    o.headless = true;
    o.online.offline = true;
    App app(o);
    ASSERT_EQ(app.error(), "");
    EXPECT_EQ(ServerClient::apiBase(), "");
    Engine& e = app.engine();
    ASSERT_TRUE(e.runUntil([&] { return net.find("version_check.php") != nullptr; }, 5));
    EXPECT_EQ((*net.find("game_list.php"))["error"], "offline");
    EXPECT_EQ((*net.find("version_check.php"))["error"], "offline");
}

}  // namespace
}  // namespace velmora
