// Starting the game: a table the player may not sit at opens the lobby with the reason on screen.
#include "app/app.hpp"

#include <gtest/gtest.h>

#include "data/tables/lobby_notice.hpp"
#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/scene.hpp"
#include "table/table_run.hpp"

namespace velmora {
namespace {

TEST(AppStart, ARoomThePlayerMayNotEnterOpensTheLobbyWithTheReason) {
    AppOptions o;
    o.headless = true;
    o.lang = "en";
    o.table.room = 6;  // a fresh save holds far less than the VIP room's entry
    App app(o);
    ASSERT_EQ(app.error(), "");
    Engine& e = app.engine();
    ASSERT_TRUE(e.runUntil([&] { return e.sceneName() == "LobyScene"; }, 5));
    e.runFrames(2);
    Node* notice = e.scene()->find("Notice");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->activeInHierarchy());
    auto* text = notice->find("Text")->getComponent<TextBase>();
    EXPECT_NE(text->text().find(e.language().text("level6_1")), std::string::npos) << text->text();
    EXPECT_FALSE(LobbyNotice::pending());  // shown once
    // A touch puts it away.
    EXPECT_EQ(e.touch("Notice"), TouchResult::Clicked);
    e.runFrames(2);
    EXPECT_EQ(e.scene()->root().findDeepOptional("Notice"), nullptr);
    TableRun::reset();
}

}  // namespace
}  // namespace velmora
