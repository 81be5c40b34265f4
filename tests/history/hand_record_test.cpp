/*
 * Follows a recorded hand from its log text to what a player can read. readHandRecords turns the
 * log's lines into HandRecords, replayHand plays a record again under the rules and puts any
 * mismatch in its outcome's error, and handAsText writes the record out in English or Korean. The
 * tests share the sample kHand and damage or alter copies of it by searching for exact fragments,
 * so a change to the sample's wording, amounts or times has to be carried over here.
 */
#include "history/hand_record.hpp"

#include <string>

#include <gtest/gtest.h>

#include "core/card_text.hpp"
#include "history/hand_replay.hpp"
#include "history/hand_text.hpp"
#include "support/sample_hand.hpp"

namespace velmora {
namespace {

using testing_history::kHand;

TEST(HandRecords, AWholeHandIsReadWithItsActionsExchangesAndResult) {
    const auto hands = readHandRecords(kHand);
    ASSERT_EQ(hands.size(), 1u);
    const HandRecord& h = hands[0];
    EXPECT_EQ(h.at, "2027-01-04 10:00:00");
    EXPECT_EQ(h.deals.size(), 6u);
    EXPECT_EQ(h.board.size(), 5u);
    EXPECT_EQ(h.actions.size(), 16u);
    ASSERT_EQ(h.exchanges.size(), 3u);
    EXPECT_EQ(h.exchanges[0].item, "myCardChange1");
    EXPECT_EQ(h.exchanges[2].item, "hidenChange");
    EXPECT_EQ(h.exchanges[2].street, 2);
    EXPECT_EQ(h.actions[15].street, 3);
    ASSERT_EQ(h.playerPocket().size(), 2u);
    // playerPocket() gives the cards after the exchanges, while the text of the hand further down
    // starts from the dealt ones, 4c and 5s.
    EXPECT_EQ(cardText(h.playerPocket()[0]), "3h");  // the hidden change's card took the 4c's place
    EXPECT_EQ(cardText(h.playerPocket()[1]), "5s");
    EXPECT_EQ(h.playerJokBo(), "ONEPAIR");
    EXPECT_EQ(h.playerNet().str(), "-402500");
    EXPECT_TRUE(replayHand(h).ok()) << replayHand(h).error;
}

// A damaged history never stops the reader: the damaged hand is left out and the hands around it
// are read.
TEST(HandRecords, DamagedLinesAndCutOffHandsAreLeftOutAndTheRestIsRead) {
    // The searched fragment is 12 characters long, so adding 20 ends the text 8 characters after
    // it, in the middle of the board's line.
    const std::string cutOff = kHand.substr(0, kHand.find("\"ev\":\"board\"") + 20);  // ends mid-line
    std::size_t fifthLine = 0;
    // Each pass moves to the start of the next line, so after five passes the index is just behind
    // the fifth line and garbage can go in there without splitting a line.
    for (int i = 0; i < 5; ++i) fifthLine = kHand.find('\n', fifthLine) + 1;
    // Brackets nested 100,000 deep would exhaust the stack of a parser that recurses without a
    // depth limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        std::string text;
        std::size_t hands;
    };
    std::string badCard = kHand;
    // One unreadable card costs the whole hand. The line itself stays well-formed, so this tests
    // the card's value and not the syntax.
    badCard.replace(badCard.find("\"Kd\""), 4, "\"Zz\"");
    std::string noResult = kHand;
    // Cuts from the line at 28.3 up to the line at 31.4; the second argument of erase is a length,
    // hence the subtraction.
    noResult.erase(noResult.find("{\"t\":28.3"), noResult.find("{\"t\":31.4") - noResult.find("{\"t\":28.3"));
    const Case cases[] = {
        {"a hand cut off mid-line, then a whole one", cutOff + "\n" + kHand, 1},
        {"a line of garbage in the middle", kHand.substr(0, fifthLine) + "%%%garbage\n" + kHand.substr(fifthLine), 1},
        {"a deeply nested line, then a whole hand", deep + "\n" + kHand, 1},
        {"a card that is no card", badCard + kHand, 1},
        {"a hand without a result", noResult + kHand, 1},
        {"two whole hands", kHand + kHand, 2},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(readHandRecords(c.text).size(), c.hands) << c.what;
}

// A log whose hand cannot have happened under the rules is reported, not replayed as if it had.
TEST(HandReplay, AHandThatDiffersFromTheRulesIsReported) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* says;
    };
    // Payouts are listed by seat, so the third entry is seat 2's, and the first case pays it 100
    // too little.
    const Case cases[] = {
        {"another payout", R"("payout":["0","0","1207500")", R"("payout":["0","0","1207400")", "paid"},
        {"a seat acting out of turn", R"("seat":4,"kind":"CALL","paid":"172500")",
         R"("seat":2,"kind":"CALL","paid":"172500")", "asked to act"},
        {"an exchange of a card the player does not hold", R"("out":["4c"])", R"("out":["9c"])", "exchange"},
        {"another action than the rules record", R"("kind":"CALL","paid":"180000")", R"("kind":"HALF","paid":"180000")",
         "paid"},
    };
    for (const Case& c : cases) {
        std::string text = kHand;
        const auto at = text.find(c.from);
        // A fragment that is no longer in the sample must stop the test here, since replace()
        // throws when given npos as its position.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        const auto hands = readHandRecords(text);
        // The altered hand is still read as a whole one: the reader checks the form, and breaking
        // the rules is left for the replay to find.
        ASSERT_EQ(hands.size(), 1u) << c.what;
        const ReplayOutcome outcome = replayHand(hands[0]);
        EXPECT_NE(outcome.error.find(c.says), std::string::npos) << c.what << ": " << outcome.error;
    }
}

TEST(HandText, TheHandReadsStreetByStreetInBothLanguages) {
    // at(0) throws if no hand was read, where [0] would be undefined.
    const HandRecord h = readHandRecords(kHand).at(0);
    const std::string en = handAsText(h, "en");
    // A part with a line break in it also checks the order: seat 2's raise must come directly
    // after the flop's heading.
    for (const char* part :
         {"Hand #1 - Beginner 1 (room 0), ante 10,000 - 2027-01-04 10:00:00", "Seat 0 (you): [4c 5s]",
          "Seat 0 (you): exchanges [4c] → [10h]", "Seat 2: raises half 100,000 (Pot 200,000)",
          "*** FLOP *** [10s Qh Qc]\nSeat 2: raises a quarter 172,500", "*** TURN *** [10s Qh Qc Js]",
          "*** RIVER *** [10s Qh Qc Js 6d]", "Seat 2: shows [Kd Jd] - Q,J Two Pair", "Seat 2 collected 1,207,500",
          "Net (you): -402,500"})
        EXPECT_NE(en.find(part), std::string::npos) << part << "\n" << en;
    // Korean amounts are grouped by ten thousand (만), so 1,207,500 reads 120만 7500 and 402,500
    // reads 40만 2500.
    const std::string ko = handAsText(h, "ko");
    for (const char* part : {"핸드 #1 - 초보 1 (방 0), 앤티 1만냥", "*** 플롭 *** [10s Qh Qc]", "자리 2: 하프 10만냥",
                             "자리 2: 120만 7500냥 획득", "손익 (나): -40만 2500냥"})
        EXPECT_NE(ko.find(part), std::string::npos) << part << "\n" << ko;
}

}  // namespace
}  // namespace velmora
