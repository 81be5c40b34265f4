// Links for a game that already runs: left in the data folder's inbox by a second copy, taken once by
// the running game, which handles them like its launch link.
#include "app/online/deep_link_inbox.hpp"

#include "data/tables/game_info.hpp"
#include "engine/testing.hpp"
#include "services/deep_link_manager.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(DeepLinkInbox, ARunningGameTakesEachLinkOnceAndTheLastInviterWins) {
    const fs::path dir = fs::temp_directory_path() / ("velmora_inbox_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    GameInfo::resetRunState();
    EXPECT_TRUE(handOverDeepLink(dir, "velmora://invite?AAA"));
    EXPECT_TRUE(handOverDeepLink(dir, "velmora://invite?BBB?x"));
    EXPECT_FALSE(handOverDeepLink(dir, "velmora://invite?C\nD"));  // one link a line, nothing smuggled in
    {
        TestEngine t;
        watchDeepLinkInbox(t.engine(), dir);
        t->runFor(1.5);
        EXPECT_EQ(GameInfo::recommend_id, "BBB");
        EXPECT_FALSE(fs::exists(dir / kDeepLinkInbox));
        handOverDeepLink(dir, "velmora://open");  // no "?": the inviter stays
        t->runFor(1.5);
        EXPECT_EQ(GameInfo::recommend_id, "BBB");
    }
    EXPECT_TRUE(takeDeepLinks(dir).empty());
    GameInfo::resetRunState();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace velmora
