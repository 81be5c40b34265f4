#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/card.hpp"
#include "core/card_text.hpp"
#include "core/card_list.hpp"
#include "core/jokbo.hpp"
#include "core/language.hpp"
#include "core/poker_manager.hpp"
#include "support/run_tool.hpp"

namespace velmora {
namespace {

// ---- Helpers: cards from short text ("As", "10h", "Td"; suits c h d s). ----

Card card(const std::string& text) { return parseCardText(text).value(); }

std::vector<Card> hand(const std::string& text) {
    std::istringstream in(text);
    std::vector<Card> cards;
    for (std::string word; in >> word;) cards.push_back(card(word));
    return cards;
}

std::string show(const Card& c) {
    static const char* suits = "chds";
    return std::string(JokBo::rankText(c.number)) + suits[static_cast<int>(c.pae_type)];
}

template <class Range>
std::string show(const Range& cards) {
    std::string out;
    for (const Card& c : cards) out += (out.empty() ? "" : " ") + show(c);
    return out;
}

// ---- The reference: the ranking steps written out plainly, list searches and all. ----

struct Reference {
    JOKBO_TYPE type = JOKBO_TYPE::HIGHCARD;
    std::vector<Card> cards;
};

Reference referenceCheck(std::vector<Card> input) {
    const std::size_t n = input.size();
    // Step 1: highest first; equal ranks in suit order, then as given.
    std::vector<Card> list = input;
    std::stable_sort(list.begin(), list.end(), [](const Card& a, const Card& b) {
        if (a.sortNumber != b.sortNumber) return a.sortNumber > b.sortNumber;
        return static_cast<int>(a.pae_type) < static_cast<int>(b.pae_type);
    });
    std::vector<std::size_t> all(n);
    for (std::size_t i = 0; i < n; ++i) all[i] = i;

    auto countNumber = [&](int number) {
        return std::count_if(list.begin(), list.end(), [&](const Card& c) { return c.number == number; });
    };
    auto withNumberCount = [&](int count) {  // positions whose number occurs exactly `count` times
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < n; ++i) {
            if (countNumber(list[i].number) == count) out.push_back(i);
        }
        return out;
    };
    auto distinctNumbers = [&](const std::vector<std::size_t>& positions) {
        std::vector<int> numbers;
        for (std::size_t p : positions) {
            if (std::find(numbers.begin(), numbers.end(), list[p].number) == numbers.end()) {
                numbers.push_back(list[p].number);
            }
        }
        return numbers;
    };
    // Mountain search over positions in list order: an ace first, then K, Q, J, 10.
    auto mountain = [&](const std::vector<std::size_t>& positions) -> std::optional<std::vector<std::size_t>> {
        if (positions.empty() || list[positions[0]].number != 1) return std::nullopt;
        std::vector<std::size_t> run{positions[0]};
        int current = 14;
        for (int step = 0; step < 4; ++step) {
            auto it = std::find_if(positions.begin(), positions.end(),
                                   [&](std::size_t p) { return list[p].number == current - 1; });
            if (it == positions.end()) return std::nullopt;
            run.push_back(*it);
            current = list[*it].number;
        }
        return run;
    };
    // Run search: by number descending (ace last, as 1); from each card try four steps down.
    auto runSearch = [&](std::vector<std::size_t> positions) -> std::optional<std::vector<std::size_t>> {
        std::stable_sort(positions.begin(), positions.end(),
                         [&](std::size_t a, std::size_t b) { return list[a].number > list[b].number; });
        for (std::size_t start = 0; start < positions.size(); ++start) {
            std::vector<std::size_t> run{positions[start]};
            bool found = true;
            for (int step = 0; step < 4 && found; ++step) {
                const int want = list[run.back()].number - 1;
                auto it = std::find_if(positions.begin(), positions.end(),
                                       [&](std::size_t p) { return list[p].number == want; });
                if (it == positions.end()) found = false;
                else run.push_back(*it);
            }
            if (found) return run;
        }
        return std::nullopt;
    };

    std::optional<int> flushSuit;
    std::vector<std::size_t> suitCards;
    if (n >= 5) {
        for (int s = 0; s < 4 && !flushSuit; ++s) {
            std::vector<std::size_t> cards;
            for (std::size_t i = 0; i < n; ++i) {
                if (static_cast<int>(list[i].pae_type) == s) cards.push_back(i);
            }
            if (cards.size() >= 5) {
                flushSuit = s;
                suitCards = cards;
            }
        }
    }

    // Step 2: strongest class first.
    Reference result;
    std::vector<std::size_t> leading;
    const auto fours = withNumberCount(4);
    const auto threes = withNumberCount(3);
    const auto twos = withNumberCount(2);
    const auto threeNumbers = distinctNumbers(threes);
    const auto twoNumbers = distinctNumbers(twos);
    std::optional<std::vector<std::size_t>> found;
    if (flushSuit && (found = mountain(suitCards))) {
        result.type = JOKBO_TYPE::RSTRAIGHTFLUSH;
        leading = *found;
    } else if (flushSuit && (found = runSearch(suitCards))) {
        result.type = JOKBO_TYPE::STRAIGHTFLUSH;
        leading = *found;
    } else if (!fours.empty()) {
        result.type = JOKBO_TYPE::FOURCARD;
        for (std::size_t p : fours) {
            if (list[p].number == list[fours[0]].number) leading.push_back(p);
        }
    } else if (!threes.empty() && (threeNumbers.size() >= 2 || !twos.empty())) {
        result.type = JOKBO_TYPE::FULLHOUSE;
        leading = threes;
        if (threeNumbers.size() == 1) leading.insert(leading.end(), twos.begin(), twos.end());
    } else if (flushSuit) {
        result.type = JOKBO_TYPE::FLUSH;
        leading = suitCards;
    } else if (n >= 5 && (found = mountain(all))) {
        result.type = JOKBO_TYPE::MOUNTAIN;
        leading = *found;
    } else if (n >= 5 && (found = runSearch(all))) {
        result.type = JOKBO_TYPE::STRAIGHT;
        leading = *found;
    } else if (!threes.empty()) {
        result.type = JOKBO_TYPE::THREEKIND;
        leading = threes;
    } else if (twoNumbers.size() >= 2) {
        result.type = JOKBO_TYPE::TWOPAIR;
        for (std::size_t p : twos) {
            if (list[p].number == twoNumbers[0] || list[p].number == twoNumbers[1]) leading.push_back(p);
        }
    } else if (!twos.empty()) {
        result.type = JOKBO_TYPE::ONEPAIR;
        leading = twos;
    }

    // Step 3: the rest in sorted order.
    for (std::size_t p : leading) result.cards.push_back(list[p]);
    for (std::size_t i = 0; i < n; ++i) {
        if (std::find(leading.begin(), leading.end(), i) == leading.end()) result.cards.push_back(list[i]);
    }
    return result;
}

// ---- The ladder's own cases. ----

struct Case {
    const char* given;
    JOKBO_TYPE type;
    const char* expected;  // the whole evaluated list
};

TEST(JokBoCheck, ClassesLeadingCardsAndOrder) {
    const Case cases[] = {
        // Two pocket cards: only a pair or a high card.
        {"Kd Kc", JOKBO_TYPE::ONEPAIR, "Kc Kd"},
        {"9h Ah", JOKBO_TYPE::HIGHCARD, "Ah 9h"},
        {"", JOKBO_TYPE::HIGHCARD, ""},
        // The wheel is the lowest straight, ace last.
        {"As 2d 3c 4h 5s 9d Kc", JOKBO_TYPE::STRAIGHT, "5s 4h 3c 2d As Kc 9d"},
        {"As 2d 3c 4h 5s 6d Kc", JOKBO_TYPE::STRAIGHT, "6d 5s 4h 3c 2d As Kc"},
        // 10-J-Q-K-A of mixed suits is a mountain, even with a nine beside it.
        {"10c Jd Qh Ks Ac", JOKBO_TYPE::MOUNTAIN, "Ac Ks Qh Jd 10c"},
        {"9s 10c Jd Qh Ks Ac Ad", JOKBO_TYPE::MOUNTAIN, "Ac Ks Qh Jd 10c Ad 9s"},
        // A run with doubled ranks takes the first of each rank; the others follow by rank.
        {"9h 9c 8d 7s 6c 5h 2d", JOKBO_TYPE::STRAIGHT, "9c 8d 7s 6c 5h 9h 2d"},
        {"Ks Qd Jc 10h 9s 8c 8d", JOKBO_TYPE::STRAIGHT, "Ks Qd Jc 10h 9s 8c 8d"},
        // Straight flushes: K high with an off-suit ace; the suited wheel; the royal.
        {"9h 10h Jh Qh Kh As", JOKBO_TYPE::STRAIGHTFLUSH, "Kh Qh Jh 10h 9h As"},
        {"Ah 2h 3h 4h 5h Kd 6c", JOKBO_TYPE::STRAIGHTFLUSH, "5h 4h 3h 2h Ah Kd 6c"},
        {"10h Jh Qh Kh Ah", JOKBO_TYPE::RSTRAIGHTFLUSH, "Ah Kh Qh Jh 10h"},
        {"9h 10h Jh Qh Kh Ah 8h", JOKBO_TYPE::RSTRAIGHTFLUSH, "Ah Kh Qh Jh 10h 9h 8h"},
        // A flush with a straight in other suits stays a flush; all its suit's cards lead.
        {"Ah Kh Qh Jh 9h 10s 2c", JOKBO_TYPE::FLUSH, "Ah Kh Qh Jh 9h 10s 2c"},
        {"2d 9d 4d Jd 7d Kd 5d", JOKBO_TYPE::FLUSH, "Kd Jd 9d 7d 5d 4d 2d"},
        {"2d 9d 4d Jd 7d Ac 5d", JOKBO_TYPE::FLUSH, "Jd 9d 7d 5d 4d 2d Ac"},
        // Four of a kind, the three beside it only kickers.
        {"9s 9h Kd 9c Kc 9d Kh", JOKBO_TYPE::FOURCARD, "9c 9h 9d 9s Kc Kh Kd"},
        // Full houses: two sets (the higher first), and a set with two pairs.
        {"8c 4d 8h Ks 4c 8s 4h", JOKBO_TYPE::FULLHOUSE, "8c 8h 8s 4c 4h 4d Ks"},
        {"3c 7d Qh 7h 3s Qc 7c", JOKBO_TYPE::FULLHOUSE, "7c 7h 7d Qc Qh 3c 3s"},
        {"2c 2d 2h Ac Kd", JOKBO_TYPE::THREEKIND, "2c 2h 2d Ac Kd"},
        // Three pairs: the two highest lead, the third pair's cards become kickers.
        {"4c Kh 9d 4s Ah Kc 9s", JOKBO_TYPE::TWOPAIR, "Kc Kh 9d 9s Ah 4c 4s"},
        {"5d 5c 2h 2s", JOKBO_TYPE::TWOPAIR, "5c 5d 2h 2s"},
        {"Qs 3d 8h 3c Jc 4s 9d", JOKBO_TYPE::ONEPAIR, "3c 3d Qs Jc 9d 8h 4s"},
        {"Qs 3d 8h 2c Jc 4s 9d", JOKBO_TYPE::HIGHCARD, "Qs Jc 9d 8h 4s 3d 2c"},
        // Nine cards (six held, three offered): three sets all lead.
        {"5c 5d 5h 9c 9d 9h Kc Kd Kh", JOKBO_TYPE::FULLHOUSE, "Kc Kh Kd 9c 9h 9d 5c 5h 5d"},
    };
    for (const Case& c : cases) {
        std::vector<Card> cards = hand(c.given);
        const JokboCardValue value = JokBo::evaluate(cards);
        EXPECT_EQ(toString(value.jokBo), toString(c.type)) << c.given;
        EXPECT_EQ(show(value.jokBoCardList), c.expected) << c.given;
        const Reference ref = referenceCheck(cards);
        EXPECT_EQ(toString(ref.type), toString(c.type)) << "reference: " << c.given;
        EXPECT_EQ(show(ref.cards), c.expected) << "reference: " << c.given;
    }
}

TEST(JokBoCheck, MountainSitsBetweenStraightAndFlush) {
    EXPECT_GT(JOKBO_TYPE::MOUNTAIN, JOKBO_TYPE::STRAIGHT);
    EXPECT_LT(JOKBO_TYPE::MOUNTAIN, JOKBO_TYPE::FLUSH);
    const auto mountain = JokBo::evaluate(hand("10c Jd Qh Ks Ac 2c 3d"));
    const auto kingHigh = JokBo::evaluate(hand("9c 10c Jd Qh Ks 2c 3d"));
    const auto flush = JokBo::evaluate(hand("2c 4c 6c 8c 9c Ad Kd"));
    EXPECT_GT(mountain.jokBo, kingHigh.jokBo);
    EXPECT_LT(mountain.jokBo, flush.jokBo);
}

// Random hands of every size: the fast evaluator must give exactly what the plain steps give.
TEST(JokBoCheck, MatchesTheReferenceOnRandomHands) {
    std::mt19937 rng(20240611);
    std::vector<Card> deck = orderedCardList();
    for (int trial = 0; trial < 20000; ++trial) {
        std::shuffle(deck.begin(), deck.end(), rng);
        const std::size_t n = trial % 10;  // 0..9 cards
        std::vector<Card> cards(deck.begin(), deck.begin() + static_cast<long>(n));
        const JokboCardValue fast = JokBo::evaluate(cards);
        const Reference ref = referenceCheck(cards);
        ASSERT_EQ(toString(fast.jokBo), toString(ref.type)) << show(cards);
        ASSERT_EQ(show(fast.jokBoCardList), show(ref.cards)) << show(cards);
    }
}

// Hands rich in the rarer classes: few ranks (sets, quads, full houses) or few suits (flushes,
// straight flushes) so that every branch meets many cases.
TEST(JokBoCheck, MatchesTheReferenceOnCrowdedHands) {
    std::mt19937 rng(77);
    std::vector<Card> pool;
    for (int trial = 0; trial < 12000; ++trial) {
        pool.clear();
        const bool fewRanks = trial % 2 == 0;
        const int low = 1 + static_cast<int>(rng() % 9);
        for (const Card& c : orderedCardList()) {
            if (fewRanks ? (c.number >= low && c.number < low + 4) || c.number == 1
                         : c.pae_type == PAE_TYPE::HEART || (c.pae_type == PAE_TYPE::SPADE && c.number > 8)) {
                pool.push_back(c);
            }
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        const std::size_t n = std::min<std::size_t>(pool.size(), 5 + trial % 5);
        std::vector<Card> cards(pool.begin(), pool.begin() + static_cast<long>(n));
        const JokboCardValue fast = JokBo::evaluate(cards);
        const Reference ref = referenceCheck(cards);
        ASSERT_EQ(toString(fast.jokBo), toString(ref.type)) << show(cards);
        ASSERT_EQ(show(fast.jokBoCardList), show(ref.cards)) << show(cards);
    }
}

// The same card twice never happens in a dealt hand, but a caller's list may hold it: the result
// still accounts for every given card and agrees with the plain steps.
TEST(JokBoCheck, RepeatedCardsStillComeBackOnceEach) {
    std::mt19937 rng(5);
    for (int trial = 0; trial < 5000; ++trial) {
        std::vector<Card> cards;
        const std::size_t n = 2 + trial % 8;
        for (std::size_t i = 0; i < n; ++i) {
            cards.emplace_back(1 + static_cast<int>(rng() % 4), static_cast<PAE_TYPE>(rng() % 2));
        }
        const JokboCardValue fast = JokBo::evaluate(cards);
        const Reference ref = referenceCheck(cards);
        ASSERT_EQ(toString(fast.jokBo), toString(ref.type)) << show(cards);
        ASSERT_EQ(show(fast.jokBoCardList), show(ref.cards)) << show(cards);
    }
}

TEST(JokBoCheck, ResultDoesNotDependOnTheGivenOrder) {
    std::vector<Card> cards = hand("7c 7d Qh 7h 3s Qc 3c");
    const std::string expected = show(JokBo::evaluate(cards).jokBoCardList);
    std::sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return a.number * 4 + static_cast<int>(a.pae_type) < b.number * 4 + static_cast<int>(b.pae_type);
    });
    do {
        ASSERT_EQ(show(JokBo::evaluate(cards).jokBoCardList), expected);
    } while (std::next_permutation(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        return a.number * 4 + static_cast<int>(a.pae_type) < b.number * 4 + static_cast<int>(b.pae_type);
    }));
}

TEST(JokBoCheck, CardObjectsAreReturnedAndTheListSortedInPlace) {
    const std::vector<Card> cards = hand("As 2d 3c 4h 5s 9d Kc");
    std::vector<CardPicture> objects(cards.begin(), cards.end());
    CardList list;
    for (CardPicture& o : objects) list.push_back(&o);

    const JokboCheckValue value = JokBo::jokBoCheck(list);
    EXPECT_EQ(value.jokBo, JOKBO_TYPE::STRAIGHT);
    // The very objects, in the evaluated order: 5 4 3 2 A K 9.
    const std::vector<CardPicture*> expected{&objects[4], &objects[3], &objects[2], &objects[1],
                                             &objects[0], &objects[6], &objects[5]};
    EXPECT_EQ(std::vector<CardPicture*>(value.jokBoCardList.begin(), value.jokBoCardList.end()), expected);
    // The caller's list now runs from the highest card down.
    EXPECT_EQ(list, (CardList{&objects[0], &objects[6], &objects[5], &objects[4], &objects[3], &objects[2],
                              &objects[1]}));

    std::vector<Card> values = cards;
    const JokboCardValue byValue = JokBo::jokBoCheck(values);
    EXPECT_EQ(show(byValue.jokBoCardList), "5s 4h 3c 2d As Kc 9d");
    EXPECT_EQ(show(values), "As Kc 9d 5s 4h 3c 2d");
}

TEST(JokBoCheck, RejectsWhatIsNotAHand) {
    std::vector<Card> ten = hand("2c 3c 4c 5c 6c 7c 8c 9c 10c Jc");
    EXPECT_THROW(JokBo::evaluate(ten), std::length_error);
    std::vector<Card> blank{Card(), Card(5, PAE_TYPE::HEART)};
    EXPECT_THROW(JokBo::evaluate(blank), std::invalid_argument);
    std::vector<Card> badSuit{Card(5, static_cast<PAE_TYPE>(7))};
    EXPECT_THROW(JokBo::evaluate(badSuit), std::invalid_argument);
}

// ---- Hand text. ----

// Shows which key each text asked for.
struct KeyEcho : TextSource {
    std::string text(std::string_view key) const override { return "[" + std::string(key) + "]"; }
    std::string locale() const override { return "xx"; }
    bool isSystemLanguageKorean() const override { return false; }
};

TEST(JokBoText, NamesTheHandFromItsLeadingRanks) {
    struct TextCase {
        const char* given;
        const char* text;
    };
    const TextCase cases[] = {
        {"Ah 9h", "A [jokbo_1]"},
        {"Qs 3d 8h 3c Jc 4s 9d", "3 [jokbo_2]"},
        {"Kc 5h Kd 5s 2c", "K,5 [jokbo_3]"},
        {"2c 2d 2h Ac Kd", "2 [jokbo_4]"},
        {"As 2d 3c 4h 5s 9d Kc", "5 [jokbo_5]"},
        {"10c Jd Qh Ks Ac", "A [jokbo_5]"},
        {"2d 9d 4d Jd 7d", "J [jokbo_6]"},
        {"3c 3d 3h Qc Qh", "3,Q [jokbo_7]"},
        {"10s 10h 10d 10c 4h", "10 [jokbo_8]"},
        {"9h 10h Jh Qh Kh As", "K [jokbo_9]"},
        {"10h Jh Qh Kh Ah", "[jokbo_10]"},
    };
    const KeyEcho keys;
    for (const TextCase& c : cases) {
        const std::vector<Card> cards = hand(c.given);
        std::vector<CardPicture> objects(cards.begin(), cards.end());
        CardList list;
        for (CardPicture& o : objects) list.push_back(&o);
        const JokboCheckValue value = JokBo::jokBoCheck(list);
        std::vector<const CardPicture*> shown(value.jokBoCardList.begin(), value.jokBoCardList.end());
        EXPECT_EQ(JokBo::jokBoText(value.jokBo, shown, keys), c.text) << c.given;
    }
    EXPECT_EQ(JokBo::jokBoText(JOKBO_TYPE::EMPTY, {}, keys), "");
}

TEST(JokBoText, UsesTheInstalledLanguage) {
    const std::vector<Card> cards = hand("Kc 5h Kd 5s 2c");
    std::vector<CardPicture> objects(cards.begin(), cards.end());
    CardList list{&objects[0], &objects[1], &objects[2], &objects[3], &objects[4]};
    const JokboCheckValue value = JokBo::jokBoCheck(list);
    std::vector<const CardPicture*> shown(value.jokBoCardList.begin(), value.jokBoCardList.end());

    const BuiltinTextSource english("en", false);
    const BuiltinTextSource korean("ko", true);
    {
        ScopedTextSource scoped(english);
        EXPECT_EQ(JokBo::jokBoText(value.jokBo, shown), "K,5 Two Pair");
    }
    {
        ScopedTextSource scoped(korean);
        EXPECT_EQ(JokBo::jokBoText(value.jokBo, shown), "K,5 투페어");
    }
    EXPECT_EQ(korean.text("no_such_key"), "no_such_key");
}

// ---- The ladder on the table's seats. ----

// A table with a few seats dealt: card objects owned here, seats holding pointers to them.
struct JokBoSeats : ::testing::Test {
    PokerManager pm;
    std::vector<CardPicture> objects = std::vector<CardPicture>(64);
    std::size_t used = 0;
    const BuiltinTextSource english{"en", false};

    void deal(int who, const std::string& text) {
        pm.setPlayerExist(who, true);
        for (const Card& c : hand(text)) {
            objects[used].update_card(c);
            pm.addPlayerCard(who, &objects[used++]);
        }
    }
    std::string stored(int who) {
        std::vector<Card> cards;
        for (const CardPicture* p : pm.getPlayerJokBoCard(who)) cards.push_back(p->card);
        return show(cards);
    }
};

TEST_F(JokBoSeats, CheckAllEvaluatesLiveSeatsOnly) {
    deal(0, "As 2d 3c 4h 5s 9d Kc");
    deal(2, "Kd Kc 9h 9s 4c 4d Ah");
    deal(4, "2h 7c");
    pm.setPlayerState(4, PLAY_STATUS::PLAYER_DIE);
    pm.setPlayerJokBo(4, JOKBO_TYPE::ONEPAIR);  // a folded seat keeps what it had
    const CardList seatZeroBefore = pm.getPlayerCardList(0);

    pm.jokBoCheckAll();
    EXPECT_EQ(pm.getPlayerJokBo(0), JOKBO_TYPE::STRAIGHT);
    EXPECT_EQ(stored(0), "5s 4h 3c 2d As Kc 9d");
    EXPECT_EQ(pm.getPlayerCardList(0), seatZeroBefore);  // the seat's own cards keep their order
    EXPECT_EQ(pm.getPlayerJokBo(2), JOKBO_TYPE::TWOPAIR);
    EXPECT_EQ(stored(2), "Kc Kd 9h 9s Ah 4c 4d");
    EXPECT_EQ(pm.getPlayerJokBo(4), JOKBO_TYPE::ONEPAIR);
    EXPECT_TRUE(pm.getPlayerJokBoCard(4).empty());
    EXPECT_EQ(pm.getPlayerJokBo(1), JOKBO_TYPE::EMPTY);  // empty seat untouched

    // One seat on request, folded or not.
    pm.userJokBoCheck(4);
    EXPECT_EQ(pm.getPlayerJokBo(4), JOKBO_TYPE::HIGHCARD);
    EXPECT_EQ(stored(4), "7c 2h");

    ScopedTextSource scoped(english);
    EXPECT_EQ(pm.getPlayerJokBoText(0), "5 Straight");
    EXPECT_EQ(pm.getPlayerJokBoText(2), "K,9 Two Pair");
    EXPECT_EQ(pm.getPlayerJokBoText(4), "7 High");
    EXPECT_EQ(pm.getPlayerJokBoText(1), "");
}


// ---- The command line tool (skipped when it has not been built). ----

using testing_tool::runTool;

TEST(ToolEval, PrintsTheClassAndTheEvaluatedCards) {
    struct Line {
        const char* args;
        const char* out;
    };
    const Line lines[] = {
        {"eval As 2d 3c 4h 5s 9d Kc", "STRAIGHT 5s 4h 3c 2d As Kc 9d\n"},
        {"eval Th Jh Qh Kh Ah", "RSTRAIGHTFLUSH Ah Kh Qh Jh 10h\n"},
        {"eval 10d 10c", "ONEPAIR 10c 10d\n"},
    };
    for (const Line& line : lines) {
        const auto run = runTool(line.args);
        if (!run) GTEST_SKIP() << "velmora-tool not built";
        EXPECT_EQ(run->status, 0) << line.args;
        EXPECT_EQ(run->out, line.out) << line.args;
        EXPECT_EQ(run->err, "") << line.args;
    }
}

TEST(ToolEval, BadInputIsOneErrorLineAndStatusTwo) {
    for (const char* args : {"eval As", "eval", "eval As Xs", "eval As 1s", "eval as 2d", "eval As As",
                             "eval 2c 3c 4c 5c 6c 7c 8c 9c"}) {
        const auto run = runTool(args);
        if (!run) GTEST_SKIP() << "velmora-tool not built";
        EXPECT_EQ(run->status, 2) << args;
        EXPECT_EQ(run->out, "") << args;
        EXPECT_EQ(std::count(run->err.begin(), run->err.end(), '\n'), 1) << args << ": " << run->err;
        EXPECT_EQ(run->err.rfind("velmora-tool: ", 0), 0u) << args << ": " << run->err;
    }
}

}  // namespace
}  // namespace velmora
