// The hand history panel over the lobby: the history folder's hands newest first, damaged files and
// lines skipped, a few row objects however long the history, the result in colour and in words, and
// "Copy" putting the hand's text on the clipboard.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "data/temp_folder.hpp"
#include "history/hand_text.hpp"
#include "lobby_fixture.hpp"
#include "shop/hand_history_panel.hpp"
#include "support/sample_hand.hpp"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing_history::kHand;
using testing_lobby::LobbyFixture;

// The sample hand as hand `n` at minute `n` of the day (the player loses 402,500 in it).
std::string handNumber(int n) {
    std::string text = kHand;
    auto swap = [&text](const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    const std::string mm = (n % 60 < 10 ? "0" : "") + std::to_string(n % 60);
    const std::string hh = (n / 60 % 24 < 10 ? "0" : "") + std::to_string(n / 60 % 24);
    swap("\"hand\":1", "\"hand\":" + std::to_string(n));
    swap("2027-01-04 10:00:00", "2027-01-04 " + hh + ":" + mm + ":00");
    return text;
}

// The sample hand won instead: the player is paid the pot.
std::string wonHand() {
    std::string text = handNumber(7);
    const std::string lost = R"("payout":["0","0","1207500","0","0","0","0"],"money":["999597500",null,"1000805000")";
    const std::string won = R"("payout":["1207500","0","0","0","0","0","0"],"money":["1000805000",null,"999597500")";
    text.replace(text.find(lost), lost.size(), won);
    text.replace(text.find(R"("winners":[2])"), 13, R"("winners":[0])");
    return text;
}

struct HistoryFolder {
    testing::TempFolder folder;
    const fs::path& dir = folder.path();
    HistoryFolder() { PopupHandHistory::setFolder(dir); }
    ~HistoryFolder() { PopupHandHistory::setFolder({}); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

struct PanelFixture : LobbyFixture {
    HistoryFolder history;
    PopupHandHistory* panel() {
        return LobyUIManager::Instance().get_uipage<PopupHandHistory>(UI_LOBY::POPUP_HAND_HISTORY);
    }
    Node* row(int index) { return t->scene()->root().findDeep("HistoryRow" + std::to_string(index)); }
    std::string rowText(int index, const std::string& child) {
        Node* r = row(index);
        Node* c = r ? r->find(child) : nullptr;
        auto* text = c ? c->getComponent<TextBase>() : nullptr;
        return text ? text->text() : "<none>";
    }
    void openHistory() {
        open();
        touch("DayGiftItem/bt_ok");  // the day's gift greets a fresh install
        touch("HandHistory");
        ASSERT_TRUE(shown(UI_LOBY::POPUP_HAND_HISTORY));
    }
};

TEST(HandHistoryPanel, ShowsTheNewestHandFirstAndSkipsWhatIsDamaged) {
    PanelFixture f;
    // An older file with a line of garbage before a whole hand; a newer one with a whole hand and a
    // hand a killed game cut off; and a file that is not the history's at all.
    f.history.write("hands-000001.jsonl", "{not json\n" + handNumber(3));
    f.history.write("hands-000002.jsonl", wonHand() + handNumber(9).substr(0, 700));
    f.history.write("notes.txt", handNumber(99));
    f.openHistory();
    PopupHandHistory& p = *f.panel();
    ASSERT_EQ(p.hands().size(), 2u);
    EXPECT_EQ(p.hands()[0].hand, 7);
    EXPECT_EQ(p.hands()[1].hand, 3);
    EXPECT_FALSE(f.t->scene()->root().findDeep("empty")->activeSelf());

    // Korean by default: the room, the time of day, the cards with their suits, the hand and the net.
    EXPECT_EQ(f.rowText(0, "room"), tr("level1"));
    EXPECT_EQ(f.rowText(0, "time"), "01-04 00:07");
    EXPECT_EQ(f.rowText(0, "pocket"), "3♥ 5♠");
    EXPECT_EQ(f.rowText(0, "board"), "10♠ Q♥ Q♣ J♠ 6♦");
    EXPECT_EQ(f.rowText(0, "hand"), playerJokBoName(p.hands()[0], "ko"));
    // The result says won or lost in words as well as in its colour.
    struct Case {
        int row;
        const char* word;
        const char* amount;
        Color colour;
    } cases[] = {{0, "history_won", "+80만 5000냥", PopupHandHistory::WON},
                 {1, "history_lost", "-40만 2500냥", PopupHandHistory::LOST}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(f.rowText(c.row, "result_word"), tr(c.word));
        EXPECT_EQ(f.rowText(c.row, "result_amount"), c.amount);
        const Color shown = f.row(c.row)->find("result_word")->getComponent<TextBase>()->color();
        EXPECT_EQ(shown.r, c.colour.r);
        EXPECT_EQ(shown.g, c.colour.g);
    }
    EXPECT_NE(tr("history_won"), tr("history_lost"));
}

TEST(HandHistoryPanel, AnEmptyHistorySaysSoAndTheExitClosesThePanel) {
    PanelFixture f;
    f.history.write("hands-000001.jsonl", "{\"t\":0,\"ev\":\"hand_start\"\n");  // a cut-off start only
    f.openHistory();
    EXPECT_TRUE(f.panel()->hands().empty());
    EXPECT_TRUE(f.t->scene()->root().findDeep("empty")->activeSelf());
    EXPECT_EQ(f.row(0), nullptr);
    f.touch("PopupHandHistory/bt_exit");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_HAND_HISTORY));
}

TEST(HandHistoryPanel, HundredsOfHandsScrollThroughAFewRowObjects) {
    PanelFixture f;
    std::string text;
    for (int n = 1; n <= 600; ++n) text += handNumber(n);
    f.history.write("hands-000001.jsonl", text);
    f.openHistory();
    PopupHandHistory& p = *f.panel();
    ASSERT_EQ(p.hands().size(), 600u);
    EXPECT_LE(p.rowObjectCount(), 10u);
    EXPECT_EQ(f.rowText(0, "time"), "01-04 10:00");  // hand 600, the newest

    // The wheel over the list scrolls it; the row objects now show the hands in view.
    Node* list = f.t->scene()->root().findDeep("PopupHandHistory")->findDeep("List");
    f.t->input().wheel(f.t->nodeTouchPoint(*list), -20);
    f.t->runFrames(2);
    const std::size_t first = p.firstShown();
    EXPECT_GT(first, 5u);
    ASSERT_NE(f.row(static_cast<int>(first)), nullptr);
    EXPECT_EQ(f.row(0), nullptr);
    EXPECT_EQ(f.row(static_cast<int>(first))->getComponent<Button>() != nullptr, true);
    const int hand = 600 - static_cast<int>(first);
    const std::string mm = (hand % 60 < 10 ? "0" : "") + std::to_string(hand % 60);
    EXPECT_EQ(f.rowText(static_cast<int>(first), "time").substr(9), mm);

    // A drag upwards scrolls further down the list.
    const Vec2 at = f.t->nodeTouchPoint(*list);
    f.t->input().pressAt(at);
    f.t->runFrames(1);
    f.t->input().moveTo({at.x, at.y + 3.0f});
    f.t->runFrames(1);
    f.t->input().releaseAt({at.x, at.y + 3.0f});
    f.t->runFrames(2);
    EXPECT_GT(p.firstShown(), first);
    EXPECT_LE(p.rowObjectCount(), 10u);
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_HAND_HISTORY)) << "a drag over a row scrolls, it opens no replay";
    EXPECT_FALSE(TableReplayRequest::pending());
}

TEST(HandHistoryPanel, CopyPutsTheHandAsTextOnTheClipboardAndSaysSo) {
    PanelFixture f;
    f.history.write("hands-000001.jsonl", handNumber(3) + handNumber(4));
    f.openHistory();
    f.touch("HistoryRow1/bt_copy");
    EXPECT_EQ(f.t.platform().clipboardText, handAsText(f.panel()->hands()[1], "ko"));
    EXPECT_NE(f.t.platform().clipboardText.find("#3"), std::string::npos);
    Node* note = f.t->scene()->root().findDeep("PopupHandHistory")->findDeep("note");
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(note->getComponent<TextBase>()->text(), tr("history_copied"));
    f.t->runFor(3);
    EXPECT_FALSE(note->activeSelf());
    EXPECT_TRUE(f.shown(UI_LOBY::POPUP_HAND_HISTORY)) << "copying keeps the panel open";
}

TEST(HandHistoryPanel, ATouchOnARowAsksForItsReplayToComeBackToTheLobby) {
    PanelFixture f;
    f.history.write("hands-000001.jsonl", handNumber(3) + handNumber(4));
    f.openHistory();
    f.touch("HistoryRow1");
    auto request = TableReplayRequest::take();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->hand.hand, 3);
    EXPECT_EQ(request->returnScene, "LobyScene");
    EXPECT_FALSE(f.shown(UI_LOBY::POPUP_HAND_HISTORY));
}

}  // namespace
}  // namespace velmora
