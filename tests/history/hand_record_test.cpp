#include "history/hand_record.hpp"

#include <string>

#include <gtest/gtest.h>

#include "core/card_text.hpp"
#include "history/hand_replay.hpp"
#include "history/hand_text.hpp"

namespace velmora {
namespace {

// One whole hand as the table logged it (room 0, three seats): the player changes a pocket card,
// takes a sixth card and makes a hidden change, and the hand goes to a showdown of all three.
const std::string kHand = R"({"t":1.456667,"ev":"hand_start","hand":1,"at":"2027-01-04 10:00:00","room":0,"boss":0,"pan_money":"10000","speed":1,"seats":[{"seat":0,"money":"1000000000","first_money":"1000000000","char":9},{"seat":2,"money":"1000000000","first_money":"1000000000","char":1},{"seat":4,"money":"1000000000","first_money":"1000000000","char":3}]}
{"t":1.456667,"ev":"ante","seat":0,"amount":"10000"}
{"t":1.456667,"ev":"ante","seat":2,"amount":"10000"}
{"t":1.456667,"ev":"ante","seat":4,"amount":"10000"}
{"t":2.016667,"ev":"deal","seat":2,"card":"Kd"}
{"t":2.176667,"ev":"deal","seat":4,"card":"6h"}
{"t":2.336667,"ev":"deal","seat":0,"card":"4c"}
{"t":2.496667,"ev":"deal","seat":2,"card":"Jd"}
{"t":2.656667,"ev":"deal","seat":4,"card":"2s"}
{"t":2.816667,"ev":"deal","seat":0,"card":"5s"}
{"t":2.976667,"ev":"action","seat":2,"kind":"SB","paid":"10000","money":"999980000","callTotal":"10000","pot":"40000"}
{"t":2.976667,"ev":"action","seat":4,"kind":"BB","paid":"20000","money":"999970000","callTotal":"20000","pot":"60000"}
{"t":3.786667,"ev":"item_use","kind":"myCardChange1","before":10,"after":9}
{"t":3.786667,"ev":"exchange","out":["4c"],"in":["10h"]}
{"t":3.803333,"ev":"action","seat":0,"kind":"DDADANG","paid":"40000","money":"999950000","callTotal":"40000","pot":"100000"}
{"t":4.423333,"ev":"action","seat":2,"kind":"HALF","paid":"100000","money":"999880000","callTotal":"110000","pot":"200000"}
{"t":5.043333,"ev":"action","seat":4,"kind":"DDADANG","paid":"200000","money":"999770000","callTotal":"220000","pot":"400000"}
{"t":5.62,"ev":"action","seat":0,"kind":"CALL","paid":"180000","money":"999770000","callTotal":"220000","pot":"580000"}
{"t":6.24,"ev":"action","seat":2,"kind":"CALL","paid":"110000","money":"999770000","callTotal":"220000","pot":"690000"}
{"t":7.36,"ev":"board","card":"10s"}
{"t":7.52,"ev":"board","card":"Qh"}
{"t":7.68,"ev":"board","card":"Qc"}
{"t":8.94,"ev":"action","seat":2,"kind":"QUARTER","paid":"172500","money":"999597500","callTotal":"172500","pot":"862500"}
{"t":9.56,"ev":"action","seat":4,"kind":"CALL","paid":"172500","money":"999597500","callTotal":"172500","pot":"1035000"}
{"t":10.136667,"ev":"action","seat":0,"kind":"CALL","paid":"172500","money":"999597500","callTotal":"172500","pot":"1207500"}
{"t":11.256667,"ev":"board","card":"Js"}
{"t":12.236667,"ev":"action","seat":2,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":12.856667,"ev":"action","seat":4,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":13.433333,"ev":"item_use","kind":"myCardChoice1","before":9,"after":7}
{"t":13.483333,"ev":"exchange","out":["10h"],"in":["Ad"]}
{"t":18.583333,"ev":"item_use","kind":"hidenChange","before":7,"after":7}
{"t":18.666667,"ev":"exchange","out":["Ad"],"in":["3h"]}
{"t":18.683333,"ev":"action","seat":0,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":19.803333,"ev":"board","card":"6d"}
{"t":22.803333,"ev":"action","seat":2,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":24.023333,"ev":"action","seat":4,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":24.6,"ev":"action","seat":0,"kind":"CHECK","paid":"0","money":"999597500","callTotal":"0","pot":"1207500"}
{"t":25.72,"ev":"open","seat":0,"jokBo":"ONEPAIR","cards":["5s","3h"],"best":["Qc","Qh","Js","10s","6d"]}
{"t":26.58,"ev":"open","seat":2,"jokBo":"TWOPAIR","cards":["Kd","Jd"],"best":["Qc","Qh","Jd","Js","Kd"]}
{"t":27.44,"ev":"open","seat":4,"jokBo":"TWOPAIR","cards":["6h","2s"],"best":["Qc","Qh","6h","6d","Js"]}
{"t":28.316667,"ev":"result","winners":[2],"allDie":false,"pot":"1207500","payout":["0","0","1207500","0","0","0","0"],"money":["999597500",null,"1000805000",null,"999597500",null,null],"badges":[{"seat":2,"gain":"805000"}]}
{"t":31.436667,"ev":"next_shown"}
{"t":33.073333,"ev":"hand_end","hand":1}
)";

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
    EXPECT_EQ(cardText(h.playerPocket()[0]), "3h");  // the hidden change's card took the 4c's place
    EXPECT_EQ(cardText(h.playerPocket()[1]), "5s");
    EXPECT_EQ(h.playerJokBo(), "ONEPAIR");
    EXPECT_EQ(h.playerNet().str(), "-402500");
    EXPECT_TRUE(replayHand(h).ok()) << replayHand(h).error;
}

// A damaged history never stops the reader: the damaged hand is left out and the hands around it
// are read.
TEST(HandRecords, DamagedLinesAndCutOffHandsAreLeftOutAndTheRestIsRead) {
    const std::string cutOff = kHand.substr(0, kHand.find("\"ev\":\"board\"") + 20);  // ends mid-line
    std::size_t fifthLine = 0;
    for (int i = 0; i < 5; ++i) fifthLine = kHand.find('\n', fifthLine) + 1;
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* what;
        std::string text;
        std::size_t hands;
    };
    std::string badCard = kHand;
    badCard.replace(badCard.find("\"Kd\""), 4, "\"Zz\"");
    std::string noResult = kHand;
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
    const Case cases[] = {
        {"another payout", R"("payout":["0","0","1207500")", R"("payout":["0","0","1207400")", "paid"},
        {"a seat acting out of turn", R"("seat":4,"kind":"CALL","paid":"172500")", R"("seat":2,"kind":"CALL","paid":"172500")",
         "asked to act"},
        {"an exchange of a card the player does not hold", R"("out":["4c"])", R"("out":["9c"])", "exchange"},
        {"another action than the rules record", R"("kind":"CALL","paid":"180000")", R"("kind":"HALF","paid":"180000")",
         "paid"},
    };
    for (const Case& c : cases) {
        std::string text = kHand;
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        const auto hands = readHandRecords(text);
        ASSERT_EQ(hands.size(), 1u) << c.what;
        const ReplayOutcome outcome = replayHand(hands[0]);
        EXPECT_NE(outcome.error.find(c.says), std::string::npos) << c.what << ": " << outcome.error;
    }
}

TEST(HandText, TheHandReadsStreetByStreetInBothLanguages) {
    const HandRecord h = readHandRecords(kHand).at(0);
    const std::string en = handAsText(h, "en");
    for (const char* part : {"Hand #1 - Beginner 1 (room 0), ante 10,000 - 2027-01-04 10:00:00",
                             "Seat 0 (you): [4c 5s]", "Seat 0 (you): exchanges [4c] → [10h]",
                             "Seat 2: raises half 100,000 (Pot 200,000)",
                             "*** FLOP *** [10s Qh Qc]\nSeat 2: raises a quarter 172,500",
                             "*** TURN *** [10s Qh Qc Js]", "*** RIVER *** [10s Qh Qc Js 6d]",
                             "Seat 2: shows [Kd Jd] - Q,J Two Pair", "Seat 2 collected 1,207,500",
                             "Net (you): -402,500"})
        EXPECT_NE(en.find(part), std::string::npos) << part << "\n" << en;
    const std::string ko = handAsText(h, "ko");
    for (const char* part : {"핸드 #1 - 초보 1 (방 0), 앤티 1만냥", "*** 플롭 *** [10s Qh Qc]", "자리 2: 하프 10만냥",
                             "자리 2: 120만 7500냥 획득", "손익 (나): -40만 2500냥"})
        EXPECT_NE(ko.find(part), std::string::npos) << part << "\n" << ko;
}

}  // namespace
}  // namespace velmora
