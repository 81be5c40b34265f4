// Whole visits to the table, headless on the virtual clock, checked through the hand log: the order
// of a hand, the waits, the blinds and the first to act, the saves, the money, the interstitials,
// the opponents that leave and the player's bankruptcy.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "core/money.hpp"
#include "engine/log.hpp"
#include "data/tables/loby_info.hpp"
#include "support/fake_ads.hpp"
#include "support/on_scope_exit.hpp"
#include "table/betting_rules.hpp"
#include "table/table_objects.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_poker.hpp"
#include "table_fixture.hpp"

namespace velmora::testing_table {
namespace {

Money M(const Line& j) { return Money::parse(j.get<std::string>()).value(); }

// The lines of each hand, from its hand_start to its hand_end.
std::vector<std::vector<Line>> hands(const std::vector<Line>& lines) {
    std::vector<std::vector<Line>> out;
    bool in = false;
    for (const auto& l : lines) {
        if (l["ev"] == "hand_start") {
            out.emplace_back();
            in = true;
        }
        if (in) out.back().push_back(l);
        if (l["ev"] == "hand_end") in = false;
    }
    return out;
}

int nextOccupied(const std::set<int>& seats, int s) {
    for (int i = 0; i < 7; ++i) {
        s = PokerInfo::nextSeat(s);
        if (seats.count(s)) return s;
    }
    return s;
}

void dumpIfAsked(const char* name) {
    if (std::getenv("VELMORA_DUMP_LOG")) {
        std::printf("---- %s\n", name);
        std::fputs(TableRun::log().captured().c_str(), stdout);
    }
}

struct RoomCase {
    int room;
    AutoplayPolicy policy;
};

class HandOrder : public ::testing::TestWithParam<RoomCase> {};

// Every hand runs: seating and antes, two passes of pocket cards from the first seat after the
// dealer, the blinds, the races, the board 3 + 1 + 1, the opening, the result and the end; the dealer
// moves one marked seat on every hand.
TEST_P(HandOrder, EveryHandFollowsTheTableOrder) {
    Visit v;
    v.room = GetParam().room;
    v.policy = GetParam().policy;
    v.hands = 6;
    v.money = "100000000000000";
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    dumpIfAsked("order");
    const auto all = hands(visit.lines());
    ASSERT_GE(all.size(), 1u);
    int expectBoss = 0;
    for (auto h : all) {
        // The saves have their own test; here they would only interrupt the order.
        std::erase_if(h, [](const Line& l) { return l["ev"] == "save"; });
        ASSERT_EQ(h.front()["ev"], "hand_start");
        const int boss = h.front()["boss"];
        EXPECT_EQ(boss, expectBoss);
        std::set<int> seats;
        for (const auto& s : h.front()["seats"]) seats.insert(s["seat"].get<int>());
        // The room's seats, all occupied at the start of every hand.
        for (int s = 0; s < 7; ++s) EXPECT_EQ(seats.count(s) == 1, PokerInfo::roomSeatExists(v.room, s)) << s;

        std::vector<std::string> evs;
        for (const auto& l : h) evs.push_back(l["ev"]);
        std::size_t i = 1;
        // Antes: every occupied seat, in seat order.
        std::vector<int> antes;
        while (i < h.size() && evs[i] == "ante") antes.push_back(h[i++]["seat"]);
        EXPECT_EQ(antes, std::vector<int>(seats.begin(), seats.end()));
        // Pocket deal: two passes from the first occupied seat after the dealer.
        std::vector<int> deals;
        while (i < h.size() && evs[i] == "deal") deals.push_back(h[i++]["seat"]);
        ASSERT_EQ(deals.size(), 2 * seats.size());
        int s = boss;
        for (std::size_t k = 0; k < deals.size(); ++k) {
            s = nextOccupied(seats, s);
            EXPECT_EQ(deals[k], s) << "deal " << k;
        }
        // Blinds: SB the first occupied seat after the dealer, BB the next.
        ASSERT_LT(i + 1, h.size());
        const int sb = nextOccupied(seats, boss), bb = nextOccupied(seats, sb);
        EXPECT_EQ(h[i]["kind"], "SB");
        EXPECT_EQ(h[i]["seat"], sb);
        EXPECT_EQ(h[i + 1]["kind"], "BB");
        EXPECT_EQ(h[i + 1]["seat"], bb);
        // The first to act is the seat after the big blind.
        ASSERT_EQ(evs[i + 2], "action");
        EXPECT_EQ(h[i + 2]["seat"], nextOccupied(seats, bb));
        // Board cards come as three, then one, then one, each group after a race or a showdown.
        // (The three cards of the first deal are 0.1 s apart; separate deals at least 0.5 s.)
        std::vector<int> groups;
        double lastBoard = -10;
        for (std::size_t k = i; k < h.size(); ++k)
            if (evs[k] == "board") {
                const double t = h[k]["t"];
                if (t - lastBoard < 0.35)
                    ++groups.back();
                else
                    groups.push_back(1);
                lastBoard = t;
            }
        const std::vector<int> full{3, 1, 1};
        EXPECT_TRUE(std::equal(groups.begin(), groups.end(), full.begin())) << groups.size();
        // The end: a result, then the leavers, then hand_end.
        auto result = std::find(evs.begin(), evs.end(), "result");
        ASSERT_NE(result, evs.end());
        EXPECT_EQ(evs.back(), "hand_end");
        const bool opened = std::find(evs.begin(), evs.end(), "open") != evs.end();
        EXPECT_EQ(opened, !h[result - evs.begin()]["allDie"].get<bool>());
        if (opened) {
            EXPECT_EQ(groups.size(), 3u);
        }
        expectBoss = PokerInfo::nextSeat(boss);
        while (!PokerInfo::roomSeatExists(v.room, expectBoss)) expectBoss = PokerInfo::nextSeat(expectBoss);
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, HandOrder,
                         ::testing::Values(RoomCase{0, AutoplayPolicy::CALL}, RoomCase{2, AutoplayPolicy::AI},
                                           RoomCase{5, AutoplayPolicy::RANDOM}, RoomCase{6, AutoplayPolicy::AI}),
                         [](const auto& info) { return "room" + std::to_string(info.param.room); });

// The waits of the start of a hand, at the fast and the slow speed: each speed-dependent wait is
// 0.12 s longer at speed 2.
TEST(TableWaits, SpeedZeroAndTwo) {
    std::map<int, std::vector<double>> gaps;
    for (int speed : {0, 2}) {
        Visit v;
        v.room = 0;
        v.hands = 1;
        v.speed = speed;
        TableVisit visit(v);
        ASSERT_TRUE(visit.play());
        const auto lines = visit.lines();
        std::vector<double> seatT, dealT, anteT, sbT, nextT, resultT;
        for (const auto& l : lines) {
            const std::string ev = l["ev"];
            const double t = l["t"];
            if (ev == "seat") seatT.push_back(t);
            if (ev == "ante") anteT.push_back(t);
            if (ev == "deal") dealT.push_back(t);
            if (ev == "action" && l["kind"] == "SB") sbT.push_back(t);
            if (ev == "result") resultT.push_back(t);
            if (ev == "next_shown") nextT.push_back(t);
        }
        ASSERT_EQ(seatT.size(), 3u);
        ASSERT_FALSE(anteT.empty());
        ASSERT_EQ(dealT.size(), 6u);
        ASSERT_EQ(sbT.size(), 1u);
        ASSERT_EQ(resultT.size(), 1u);
        ASSERT_EQ(nextT.size(), 1u);
        auto& g = gaps[speed];
        g.push_back(seatT[1] - seatT[0]);    // after a seated seat
        g.push_back(anteT[0] - seatT[2]);    // after the last seat and after the loop
        g.push_back(dealT[0] - anteT[0]);    // start of the deal
        g.push_back(dealT[1] - dealT[0]);    // after each card
        g.push_back(sbT[0] - dealT[5]);      // after the last card
        g.push_back(nextT[0] - resultT[0]);  // the payout and the clearing of the chips
    }
    const double base[] = {0.3, 0.6, 0.5, 0.1, 0.1, 3.0};
    const int terms[] = {1, 2, 1, 1, 1, 2};  // how many speed-dependent waits each gap holds
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(gaps[0][k], base[k], 1e-6) << k;
        EXPECT_NEAR(gaps[2][k], base[k] + terms[k] * 0.12, 1e-4) << k;
    }
}

// The player folds at the first turn of every hand; with `hurry` the player then touches Hurry
// whenever it is offered. Returns the hand log, and how long each hand took from the player's fold
// to its result (virtual seconds).
struct FoldedVisit {
    std::vector<Line> lines;
    std::vector<double> foldToResult;
    int hurries = 0;
};
FoldedVisit playFolding(bool hurry) {
    Visit v;
    v.room = 5;
    v.hands = 5;
    v.policy = AutoplayPolicy::NONE;
    v.seed = 11;
    v.money = "10000000000000";
    TableVisit visit(v);
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    GameManager* gm = GameManager::current();
    FoldedVisit out;
    if (!gm) {
        ADD_FAILURE() << "no table";
        return out;
    }
    const bool ended = e.runUntil(
        [&] {
            if (e.quitting()) return true;
            if (gm->waitingForNext()) {
                e.touch("Next");
            } else if (gm->waitingForHumanBet() && gm->ui_BettingButton->anyEnabled()) {
                e.touch(std::string("BettingButton/") + std::string(betButtonObjectName(BetButton::DIE)));
            } else if (hurry && gm->ui_Poker && gm->ui_Poker->hurryObj && gm->ui_Poker->hurryObj->activeInHierarchy()) {
                if (e.touch("Hurry") == TouchResult::Clicked) ++out.hurries;
            }
            return false;
        },
        20000);
    EXPECT_TRUE(ended);
    out.lines = visit.lines();
    double foldAt = -1;
    for (const auto& l : out.lines) {
        if (l["ev"] == "action" && l["seat"] == 0 && l["kind"] == "DIE") foldAt = l["t"];
        if (l["ev"] == "result" && foldAt >= 0) {
            out.foldToResult.push_back(l["t"].get<double>() - foldAt);
            foldAt = -1;
        }
    }
    return out;
}

// Hurrying a folded hand shortens what is left of it and changes nothing the seats do: every deal,
// action (with its reason), opened hand and result is the same as in the same visit not hurried.
TEST(TableHurry, AFoldedHandHurriedEndsSoonerWithTheSameActionsAndResults) {
    const FoldedVisit calm = playFolding(false), hurried = playFolding(true);
    auto play = [](const std::vector<Line>& lines) {
        std::vector<Line> out;
        for (Line l : lines) {
            const std::string ev = l["ev"];
            if (ev != "hand_start" && ev != "deal" && ev != "board" && ev != "action" && ev != "open" &&
                ev != "result" && ev != "leave" && ev != "hand_end")
                continue;
            l.erase("t");
            l.erase("at");  // the wall clock's time of the hand
            out.push_back(l);
        }
        return out;
    };
    const auto a = play(calm.lines), b = play(hurried.lines);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "line " << i;
    ASSERT_GT(hurried.hurries, 1) << "the visit should offer the hurry more than once";
    EXPECT_EQ(ofEvent(hurried.lines, "hurry").size(), static_cast<std::size_t>(hurried.hurries));
    EXPECT_EQ(calm.foldToResult.size(), hurried.foldToResult.size());
    double calmTotal = 0, hurriedTotal = 0;
    for (double t : calm.foldToResult) calmTotal += t;
    for (double t : hurried.foldToResult) hurriedTotal += t;
    EXPECT_LT(hurriedTotal, calmTotal / 2) << "calm " << calmTotal << " s, hurried " << hurriedTotal << " s";
}

// The player's money is on record after each of the player's bets, blinds included (before the
// chips move), after the ante and at every result, and the run's --speed is not saved. Seven hands
// in a four-seat room make the player pay each blind at least once.
TEST(TableSaves, AfterTheAnteEachBetAndEachResult) {
    Visit v;
    v.room = 1;
    v.hands = 7;
    v.policy = AutoplayPolicy::RANDOM;
    v.speed = 2;
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    const auto lines = visit.lines();
    int bets = 0, blinds = 0, antes = 0, results = 0;
    auto expectSaveAfter = [&](std::size_t i, const Line& money) {
        ASSERT_LT(i + 1, lines.size());
        const auto& s = lines[i + 1];
        EXPECT_EQ(s["ev"], "save") << lines[i];
        EXPECT_EQ(s["key"], "GAME");
        EXPECT_EQ(s["gameMoney"], money) << lines[i];
        EXPECT_DOUBLE_EQ(s["t"].get<double>(), lines[i]["t"].get<double>());
    };
    Money beforeAnte(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        if (l["ev"] == "hand_start")
            for (const auto& s : l["seats"])
                if (s["seat"] == 0) beforeAnte = M(s["money"]);
        if (l["ev"] == "ante" && l["seat"] == 0) {
            ++antes;
            expectSaveAfter(i, (beforeAnte - M(l["amount"])).str());
        }
        if (l["ev"] == "action" && l["seat"] == 0) {
            (l["kind"] == "SB" || l["kind"] == "BB" ? blinds : bets) += 1;
            expectSaveAfter(i, l["money"]);
        }
        if (l["ev"] == "result") {
            ++results;
            // The payout's save, in the same frame, with the money the result shows for seat 0.
            if (!l["money"][0].is_null()) expectSaveAfter(i, l["money"][0]);
        }
    }
    EXPECT_GT(bets, 0);
    // Every hand that started took the ante and has its result. Random play may go broke before the
    // last hand: the standard library's distributions, and so the cards, differ between the desktop
    // and the browser build.
    const auto started = std::count_if(lines.begin(), lines.end(),
                                       [](const Line& x) { return x["ev"] == "hand_start"; });
    const bool broke = std::any_of(lines.begin(), lines.end(),
                                   [](const Line& x) { return x["ev"] == "visit_end" && x["reason"] == "bankrupt"; });
    EXPECT_TRUE(started == 7 || broke) << started << " hands";
    if (started == 7) {
        EXPECT_GE(blinds, 2);
    }
    EXPECT_EQ(antes, started);
    EXPECT_EQ(results, started);
    EXPECT_EQ(GameData::Instance().setUp.speed, 1);
}

// A store that refuses every write (a full disk): the log says what really happened, a refused save
// and never a "save".
TEST(TableSaves, ASaveTheStoreRefusesIsLoggedAsRefused) {
    class RefusingStore final : public KeyValueStore {
    public:
        StoreRead read(std::string_view key) override { return inner.read(key); }
        StoreStatus write(std::string_view, std::string_view) override { return StoreStatus::failure("disk full"); }
        StoreStatus writeAll(const std::vector<std::pair<std::string, std::string>>&) override {
            return StoreStatus::failure("disk full");
        }
        StoreStatus erase(std::string_view) override { return StoreStatus::failure("disk full"); }
        MemoryKeyValueStore inner;
    };
    Visit v;
    v.hands = 1;
    TableVisit visit(v);
    StoreUtility::setDeviceStore(std::make_shared<RefusingStore>());
    struct Restore {
        ~Restore() { StoreUtility::setDeviceStore(std::make_shared<MemoryKeyValueStore>()); }
    } restore;
    Log::startCapture();
    const testing::OnScopeExit stopCapture([] { Log::stopCapture(); });  // also after a failed ASSERT
    ASSERT_TRUE(visit.play());
    Log::stopCapture();
    const auto lines = visit.lines();
    EXPECT_TRUE(ofEvent(lines, "save").empty());
    const auto refused = ofEvent(lines, "save_failed");
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(refused[0]["key"], "GAME");
    EXPECT_EQ(refused[0]["error"], "disk full");
}

// The badge at a winner's seat says what the seat's money gained in the hand: its money after the
// payout minus its money before the ante.
TEST(TableMoney, WinnerBadgeShowsWhatTheMoneyGained) {
    Visit v;
    v.room = 2;
    v.hands = 12;
    v.policy = AutoplayPolicy::AI;
    v.money = "100000000000";
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    int badges = 0;
    for (const auto& h : hands(visit.lines())) {
        std::map<int, Money> start;
        for (const auto& s : h.front()["seats"]) start[s["seat"]] = M(s["money"]);
        for (const auto& l : h) {
            if (l["ev"] != "result") continue;
            for (const auto& b : l["badges"]) {
                const int seat = b["seat"];
                EXPECT_EQ(M(b["gain"]), M(l["money"][static_cast<std::size_t>(seat)]) - start[seat]) << l;
                ++badges;
            }
        }
    }
    EXPECT_GT(badges, 0);
}

// What left the seats in a hand is what the payout returned, plus at most the antes and the
// remainders of the split pots; the pot is the antes plus every amount paid.
TEST(TableMoney, ConservedFromHandStartToResult) {
    Visit v;
    v.room = 4;
    v.hands = 8;
    v.policy = AutoplayPolicy::AI;
    v.money = "10000000000000";
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    for (const auto& h : hands(visit.lines())) {
        Money start(0), antes(0), paid(0);
        for (const auto& s : h.front()["seats"]) start += M(s["money"]);
        const Line* result = nullptr;
        for (const auto& l : h) {
            if (l["ev"] == "ante") antes += M(l["amount"]);
            if (l["ev"] == "action") paid += M(l["paid"]);
            if (l["ev"] == "result") result = &l;
        }
        ASSERT_NE(result, nullptr);
        Money after(0), payout(0);
        for (const auto& m : (*result)["money"])
            if (!m.is_null()) after += M(m);
        for (const auto& p : (*result)["payout"]) payout += M(p);
        const Money pot = M((*result)["pot"]);
        EXPECT_EQ(pot, antes + paid);
        EXPECT_EQ(start - after, pot - payout);
        EXPECT_GE(pot - payout, Money(0));
        EXPECT_LE(pot - payout, antes + Money(49));
    }
}

// The "my bet" box reads what the player has put in this hand so far: the ante, a posted blind and
// every bet, as the hand log records them. It is read at each of the player's turns and as the
// result is shown, where a blind of the player's or a bet before the last turn would be missing if
// the box followed another seat or left the ante out.
// Signs that do not rest on colour: the seat whose turn it is glows (one seat at most, the player's
// own while the buttons wait), a betting button that cannot be pressed has its label struck through,
// and at a shown-down result the winner's five bright cards are framed (no shaded card is).
TEST(TableSigns, TheSeatToActGlowsAndButtonsThatCannotBePressedAreStruckThrough) {
    Visit v;
    v.room = 2;
    v.hands = 4;
    v.policy = AutoplayPolicy::AI;
    v.money = "100000000000";
    TableVisit visit(v);
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    GameManager* gm = GameManager::current();
    ASSERT_NE(gm, nullptr);
    int humanTurns = 0, computerTurns = 0, framedResults = 0;
    bool reported = false, wasNext = false;
    while (!e.quitting() && e.time() < 5000 && !reported) {
        e.step();
        std::vector<int> glowing;
        for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s)
            if (PlayerUI* ui = gm->playerUIObj[static_cast<std::size_t>(s)]; ui && ui->turnShown())
                glowing.push_back(s);
        if (gm->waitingForHumanBet()) {
            ++humanTurns;
            EXPECT_EQ(glowing, std::vector<int>{0}) << "hand " << gm->handNumber();
        } else if (!glowing.empty() && glowing[0] != 0) {
            ++computerTurns;
            EXPECT_EQ(glowing.size(), 1u) << "hand " << gm->handNumber();
        }
        if (gm->waitingForNext() && !wasNext) {
            int framed = 0;
            for (const TableCard* tc : gm->totalCardObj) {
                if (!tc || !tc->bestShown()) continue;
                ++framed;
                EXPECT_FALSE(tc->picture() && tc->picture()->shadowShown()) << "hand " << gm->handNumber();
            }
            EXPECT_LE(framed, 5 * PokerInfo::PLAYER_COUNT);
            framedResults += framed >= 5;
        }
        wasNext = gm->waitingForNext();
        if (!gm->ui_BettingButton) continue;
        const UI_BettingButton& bb = *gm->ui_BettingButton;
        for (int b = 0; b < BET_BUTTON_COUNT; ++b) {
            const Button* button = bb.button(static_cast<BetButton>(b));
            const Node* off = bb.offMark[static_cast<std::size_t>(b)];
            ASSERT_TRUE(button && off);
            if (off->activeSelf() == button->interactable()) {
                ADD_FAILURE() << betButtonObjectName(static_cast<BetButton>(b)) << " interactable "
                              << button->interactable() << " with its bar " << (off->activeSelf() ? "shown" : "hidden");
                reported = true;
            }
        }
    }
    EXPECT_GT(humanTurns, 0);
    EXPECT_GT(computerTurns, 0);
    EXPECT_GT(framedResults, 0) << "a hand should end with a winner's five cards framed";
}

// At the result a hand the player lost shows its cost with a minus; a won hand keeps the plain total
// (the gain is shown with a plus beside the seat).
TEST(TableMoney, MyBetBoxShowsAnteBlindsAndBetsOfThisHand) {
    Visit v;
    v.room = 2;
    v.hands = 10;
    v.policy = AutoplayPolicy::AI;
    v.money = "100000000000";
    TableVisit visit(v);
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    GameManager* gm = GameManager::current();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->myTotalMoney, nullptr);
    std::size_t read = 0;
    Money put(0);
    int checks = 0, blindsSeen = 0, losses = 0;
    bool wasTurn = false, wasNext = false, paid = false;
    while (!e.quitting() && e.time() < 20000) {
        e.step();
        const std::string& text = TableRun::log().captured();
        for (std::size_t end; (end = text.find('\n', read)) != std::string::npos; read = end + 1) {
            const Line l = Line::parse(text.substr(read, end - read));
            if (l["ev"] == "hand_start") put = Money(0);
            if (l["ev"] == "result") {
                paid = false;
                for (const auto& b : l["badges"]) paid = paid || b["seat"] == 0;
            }
            if (l.value("seat", -1) != 0) continue;
            if (l["ev"] == "ante") put += M(l["amount"]);
            if (l["ev"] == "action") {
                put += M(l["paid"]);
                if (l["kind"] == "SB" || l["kind"] == "BB") ++blindsSeen;
            }
        }
        const bool turn = gm->waitingForHumanBet(), next = gm->waitingForNext();
        if ((turn && !wasTurn) || (next && !wasNext)) {
            const bool lost = next && !paid && put.sign() > 0;
            losses += lost;
            EXPECT_EQ(gm->myTotalMoney->plainText(), (lost ? "-" : "") + WhaTooUtility::getMoneyTextBase(put))
                << "hand " << gm->handNumber() << (turn ? ", the player's turn" : ", the result");
            ++checks;
        }
        wasTurn = turn;
        wasNext = next;
    }
    ASSERT_TRUE(e.quitting());
    EXPECT_GT(checks, 10);
    EXPECT_GT(blindsSeen, 0) << "the visit should have the player post a blind";
    EXPECT_GT(losses, 0) << "the visit should have the player lose a hand";
}

// An interstitial after every k-th win of the player, by room (never in room 0); the primary network
// is asked first and the fallback only when the primary has nothing to show.
TEST(TableInterstitials, PacedByRoom) {
    const int every[] = {0, 5, 5, 4, 3, 2, 2};
    for (int room : {0, 3, 5}) {
        // The primary network never fills, so every interstitial comes from the fallback.
        testing_ads::ScopedDesktopAds ads(*parseAdsMode("primary-empty"));
        Visit v;
        v.room = room;
        v.hands = 24;
        v.policy = AutoplayPolicy::AI;
        v.money = "100000000000000";
        TableVisit visit(v);
        AdAutoWatch::install(AdWatch::TO_END);
        ASSERT_TRUE(visit.play());
        const auto lines = visit.lines();
        int wins = 0;
        for (const auto& r : ofEvent(lines, "result")) {
            const auto& w = r["winners"];
            if (std::find(w.begin(), w.end(), 0) != w.end()) ++wins;
        }
        const int expected = every[room] ? wins / every[room] : 0;
        EXPECT_EQ(static_cast<int>(ofEvent(lines, "interstitial").size()), expected) << "room " << room;
        int fromFallback = 0;
        for (const auto& a : ofEvent(lines, "ad"))
            if (a["kind"] == "interstitial" && a["outcome"] == "shown" && a["network"] == "fallback") ++fromFallback;
        EXPECT_EQ(fromFallback, expected) << "room " << room;
        if (room == 5) {
            EXPECT_GE(wins, 2) << "the visit should win some hands";
        }
    }
}

// An opponent leaves after its money has been below 30 % of what it sat down with at three hand ends
// in a row (a hand at or above 30 % in between starts the count again); a broke one leaves at once.
TEST(TableLeaving, OpponentsBelowThirtyPercentForThreeHands) {
    Visit v;
    v.room = 2;
    v.hands = 40;
    v.policy = AutoplayPolicy::AI;
    v.seed = 1;
    v.money = "100000000000000";
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    const auto all = hands(visit.lines());
    std::map<int, int> below;  // seat -> hands in a row below 30 %
    int ruleLeaves = 0;
    for (const auto& h : all) {
        std::map<int, Money> first;
        for (const auto& s : h.front()["seats"]) first[s["seat"]] = M(s["first_money"]);
        const Line* result = nullptr;
        std::map<int, bool> left;
        for (const auto& l : h) {
            if (l["ev"] == "result") result = &l;
            if (l["ev"] == "leave") left[l["seat"]] = l["bankrupt"];
        }
        ASSERT_NE(result, nullptr);
        for (auto& [seat, f] : first) {
            if (seat == 0) continue;
            const Money money = M((*result)["money"][static_cast<std::size_t>(seat)]);
            const bool broke = money < Money(PokerInfo::pan_money);
            const bool low = money < f * Money(30) / Money(100);
            below[seat] = low && !broke ? below[seat] + 1 : 0;
            const bool mustLeave = broke || below[seat] > 2;
            EXPECT_EQ(left.count(seat) == 1, mustLeave) << "seat " << seat;
            if (left.count(seat)) {
                EXPECT_EQ(left[seat], broke);
                if (!broke) ++ruleLeaves;
                below[seat] = 0;  // a new character sits down there
            }
        }
    }
    EXPECT_GE(ruleLeaves, 1) << "the visit should see an opponent leave by the money rule";
}

// A player who goes broke leaves the table: the visit ends in the lobby, and the saved money is
// what the last payout left.
TEST(TableBankruptcy, ReturnsToTheLobby) {
    Visit v;
    v.room = 1;
    v.hands = 200;
    v.policy = AutoplayPolicy::RANDOM;
    v.money = "300000";
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    const auto lines = visit.lines();
    const auto leaves = ofEvent(lines, "leave");
    ASSERT_FALSE(leaves.empty());
    const auto& last = leaves.back();
    EXPECT_EQ(last["seat"], 0);
    EXPECT_TRUE(last["bankrupt"].get<bool>());
    EXPECT_EQ(visit.engine().sceneName(), "LobyScene");
    const auto scene = ofEvent(lines, "scene");
    ASSERT_EQ(scene.size(), 1u);
    const auto results = ofEvent(lines, "result");
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(GameData::Instance().game.gameMoney, results.back()["money"][0].get<std::string>());
}

// Every decision of a computer seat reaches the log with its reason, and the reason's kind is the
// kind the seat chose; the player's own actions and the blinds carry none.
TEST(TableLog, ComputerDecisionsCarryTheirReason) {
    Visit v;
    v.room = 5;
    v.hands = 6;
    TableVisit visit(v);
    ASSERT_TRUE(visit.play());
    int reasoned = 0;
    const std::set<std::string> paths{"table", "no_row", "all_in_seat", "nothing_to_answer"};
    for (const auto& l : ofEvent(visit.lines(), "action")) {
        const std::string kind = l["kind"];
        if (l["seat"] == 0 || kind == "SB" || kind == "BB") {
            EXPECT_FALSE(l.contains("reason")) << l.dump();
            continue;
        }
        ASSERT_TRUE(l.contains("reason")) << l.dump();
        const auto& r = l["reason"];
        EXPECT_EQ(r["kind"], l.value("chosen", kind)) << l.dump();
        EXPECT_TRUE(paths.count(r["path"].get<std::string>())) << l.dump();
        if (r["path"] == "table") {
            EXPECT_LT(r["roll"].get<int>(), r["of"].get<int>()) << l.dump();
            EXPECT_LE(r["weight"].get<int>(), r["of"].get<int>()) << l.dump();
        }
        ++reasoned;
    }
    EXPECT_GT(reasoned, 6);
}

// After each hand the player played, the coach judges each of its decisions: one entry per action
// of the player (blinds aside), in order and of the same kind, with an equity in 0..1, after the
// result; the line shown is the last hand's. Turned off, there is no coach.
TEST(TableLog, TheCoachJudgesEachOfThePlayersDecisionsAfterTheResult) {
    for (const bool off : {false, true}) {
        Visit v;
        v.room = 0;
        v.hands = 4;
        TableVisit visit(v);
        GameData::Instance().setUp.hideCoach = off;
        ASSERT_TRUE(visit.play());
        int judged = 0;
        for (const auto& hand : hands(visit.lines())) {
            std::vector<std::string> kinds;
            bool resultSeen = false;
            for (const auto& l : hand) {
                if (l["ev"] == "action" && l["seat"] == 0 && l["kind"] != "SB" && l["kind"] != "BB")
                    kinds.push_back(l.value("chosen", l["kind"].get<std::string>()));
                if (l["ev"] == "result") resultSeen = true;
                if (l["ev"] != "coach") continue;
                EXPECT_FALSE(off);
                EXPECT_TRUE(resultSeen) << "the coach speaks after the result";
                const auto& d = l["decisions"];
                ASSERT_EQ(d.size(), kinds.size()) << l.dump();
                for (std::size_t i = 0; i < d.size(); ++i) {
                    EXPECT_EQ(d[i]["kind"], kinds[i]);
                    EXPECT_GE(d[i]["equity"].get<double>(), 0.0);
                    EXPECT_LE(d[i]["equity"].get<double>(), 1.0);
                    EXPECT_GE(d[i]["loss"].get<double>(), 0.0);
                }
                const int worst = l["worst"];
                EXPECT_TRUE(worst == -1 || (worst >= 0 && worst < static_cast<int>(d.size())));
                EXPECT_FALSE(l["line"].get<std::string>().empty());
                ++judged;
            }
        }
        if (off)
            EXPECT_EQ(judged, 0);
        else
            EXPECT_GE(judged, 3);
    }
}

}  // namespace
}  // namespace velmora::testing_table
