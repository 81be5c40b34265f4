// Links for a game that already runs: left in the data folder's inbox by a second copy, taken once by
// the running game, which handles them like its launch link.
#include "app/online/deep_link_inbox.hpp"

#include "data/tables/game_info.hpp"
#include "data/temp_folder.hpp"
#include "engine/testing.hpp"
#include "services/deep_link_manager.hpp"
#include "support/on_scope_exit.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(DeepLinkInbox, ARunningGameTakesEachLinkOnceAndTheLastInviterWins) {
    const testing::TempFolder folder;
    const fs::path& dir = folder.path();
    GameInfo::resetRunState();
    const testing::OnScopeExit resetRunState([] { GameInfo::resetRunState(); });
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
}

}  // namespace
}  // namespace velmora
