/*
 * Picks which cards come next by comparing a few candidates against the human player's hand, with
 * the number of candidates set by the room. Before the deal, whole shuffled lists are compared and
 * the winner replaces PokerManager::cards. Later, the top of the deck is split into consecutive
 * groups, a choose function returns a group number, and moveGroupToTop brings that group to the
 * top. Choosing and moving must use the same group size and an unchanged deck, because the group
 * number has meaning only through that index arithmetic. A count of 0 leaves the cards as they
 * are.
 */
#include "core/poker_manager_arrangement.hpp"

#include <algorithm>
#include <array>

#include "data/tables/text_format.hpp"

#include "core/betting_ai.hpp"
#include "core/card_choice_ai.hpp"
#include "core/jokbo.hpp"
#include "core/poker_info.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"
#include "data/tables/loby_info.hpp"

namespace velmora::arrangement {

namespace {

// Candidates by room 0..6 at each moment.
constexpr std::array<int, 7> POCKET_CHOICE_COUNT{3, 3, 2, 2, 0, 0, 0};
constexpr std::array<int, 7> FIRST_COMMUNITY_COUNT{3, 3, 2, 2, 0, 0, 0};
// Community6CardChange uses this value twice, as the number of groups and as the cards per group:
// 3 groups of 3 in rooms 0 and 1, 2 groups of 2 in rooms 2 and 3.
constexpr std::array<int, 7> SIXTH_CHOICE_COUNT{3, 3, 2, 2, 0, 0, 0};
// The only moment at which room 4 has candidates.
constexpr std::array<int, 7> CARD_CHANGE_COUNT{3, 3, 3, 2, 2, 0, 0};

// The human's cards followed by a group's cards, as one hand to evaluate.
struct Hand {
    // Only the first n entries are filled; view() hides the default cards behind them, which must
    // not be evaluated.
    std::array<Card, JOKBO_MAX_CARDS> cards{};
    std::size_t n = 0;
    std::span<const Card> view() const { return {cards.data(), n}; }
};

// The order is kept, first before second, and chooseChangeGroup relies on it when it reads entries
// 0 and 1. Cards beyond JOKBO_MAX_CARDS are dropped.
Hand handWith(std::span<const Card> first, const std::vector<Card>& second) {
    Hand h;
    for (const Card& c : first)
        if (h.n < h.cards.size()) h.cards[h.n++] = c;
    for (const Card& c : second)
        if (h.n < h.cards.size()) h.cards[h.n++] = c;
    return h;
}

// Groups of `size` the deck can hold, at most `wanted`.
int usableGroups(const DeckCardsClass& deck, int wanted, int size) {
    if (size <= 0) return 0;
    // Only complete groups count: 7 cards in groups of 3 allow 2, even when 3 are wanted. A
    // negative wish is raised to 0 so that clamp gets a valid range.
    return std::clamp(deck.getDeckCardCount() / size, 0, std::max(wanted, 0));
}

}  // namespace

int candidateCount(Moment moment, int room) {
    // Callers rely on the 0 returned here: a positive count proves that the room is a valid index.
    if (room < 0 || room >= PokerInfo::PLAYER_COUNT) return 0;
    const auto r = static_cast<std::size_t>(room);
    switch (moment) {
        case Moment::POCKET_CHOICE: return POCKET_CHOICE_COUNT[r];
        case Moment::FIRST_COMMUNITY: return FIRST_COMMUNITY_COUNT[r];
        case Moment::SIXTH_CHOICE: return SIXTH_CHOICE_COUNT[r];
        case Moment::CARD_CHANGE: return CARD_CHANGE_COUNT[r];
    }
    return 0;
}

// Returns seat 0's zero-based place in the deal. In room 0 (seats 0, 2, 4) with dealer 0, the deal
// goes 2, 4, 0 and the result is 2; with dealer 4 it starts at seat 0 and the result is 0. The
// room must be 0..6: the inner loop has no guard and ends only because each of those rooms marks
// at least one seat.
int humanDealPosition(int room, int boss) {
    // The deal starts with the first seat the room marks after the dealer; count the marked seats
    // dealt before seat 0.
    int seat = PokerInfo::nextSeat(boss);
    for (int guard = 0; guard < PokerInfo::PLAYER_COUNT && !PokerInfo::roomSeatExists(room, seat); ++guard)
        seat = PokerInfo::nextSeat(seat);
    int m = 0;
    for (int guard = 0; guard < PokerInfo::PLAYER_COUNT && seat != 0; ++guard) {
        seat = PokerInfo::nextSeat(seat);
        while (!PokerInfo::roomSeatExists(room, seat)) seat = PokerInfo::nextSeat(seat);
        ++m;
    }
    return m;
}

// The top of the deck is the end of its list, and group 0 is the topmost. With 45 cards and size
// 3, group 0 is indices 44, 43, 42 and group 1 is 41, 40, 39. An incomplete group gives an empty
// result, and null entries are skipped, so the result can be shorter than size.
std::vector<Card> groupCards(const DeckCardsClass& deck, int group, int size) {
    std::vector<Card> out;
    const int count = deck.getDeckCardCount();
    if (group < 0 || size <= 0 || count < (group + 1) * size) return out;
    out.reserve(static_cast<std::size_t>(size));
    for (int j = 1; j <= size; ++j) {
        const CardPicture* p = deck.getDeckCard(count - j - group * size);
        if (p != nullptr) out.push_back(p->card);
    }
    return out;
}

void moveGroupToTop(DeckCardsClass& deck, int group, int size) {
    const int count = deck.getDeckCardCount();
    // Group 0 is already on top, so there is nothing to move.
    if (group <= 0 || size <= 0 || count < (group + 1) * size) return;
    for (int j = 1; j <= size; ++j) {
        const int top = count - j;
        // Same index formula as groupCards; change both together. With 45 cards, group 2 and size
        // 3, the pairs (top, from) are (44, 38), (43, 37) and (42, 36).
        const int from = count - j - group * size;
        DEBUG_LOG(textFormat("before : {0}, after : {1}", from, top));
        deck.changeDeckCard(top, from);
    }
}

// Scores each list by the two cards the human would get from it: position m in the first round and
// m + seatCount in the second. With m = 2 and 3 seats these are positions 2 and 5. Returns -1 when
// no list qualifies.
int choosePocketList(std::span<const std::vector<Card>> lists, int m, int seatCount) {
    int best = -1;
    int bestLevel = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto& list = lists[i];
        const auto a = static_cast<std::size_t>(m);
        const auto b = static_cast<std::size_t>(m + seatCount);
        // Checking b is enough, since b lies beyond a for a valid m and a positive seat count.
        if (b >= list.size()) continue;
        const int level = ai::pocketLevel(list[a], list[b]);
        DEBUG_LOG(textFormat("$$$$$$$$$ {} $$$$$$$$$", i));
        DEBUG_LOG(textFormat("포켓카드 : {0}, {1}", list[a].number, list[b].number));
        DEBUG_LOG(textFormat("포켓카드 레벨 : {0}", level));
        // bestLevel starts at 0 and the test includes equality, so a list of level 0 can still be
        // chosen.
        if (level >= bestLevel) {  // the later list wins a tie
            bestLevel = level;
            best = static_cast<int>(i);
        }
    }
    DEBUG_LOG(textFormat("선택 포켓카드 레벨 : {0}, 인덱스 : {1}", bestLevel, best));
    return best;
}

// One pass records the best group for each criterion, and the ladder after it picks by priority.
// Example: if group 0 makes one pair and group 1 brings four cards of one suit, no group reaches
// TWOPAIR, so the suit rule is tried before the pair and group 1 wins.
int chooseFirstCommunityGroup(std::span<const Card> human, const DeckCardsClass& deck, int groups) {
    constexpr int k = 3;
    const int n = usableGroups(deck, groups, k);
    // With one complete group or none there is nothing to compare, and 0 makes moveGroupToTop do
    // nothing.
    if (n <= 1) return 0;
    DEBUG_LOG(textFormat("index : {}", deck.getDeckCardCount() - 1));

    JOKBO_TYPE bestClass = JOKBO_TYPE::EMPTY;
    int bestClassGroup = 0;
    int highGroup = 0, highTop = -1;
    int sameCard = -1, sameType4 = -1, straight4 = -1, sameType3 = -1, straight3 = -1;
    for (int g = 0; g < n; ++g) {
        const Hand hand = handWith(human, groupCards(deck, g, k));
        const JOKBO_TYPE cls = JokBo::keyClass(JokBo::jokBoKey(hand.view()));
        if (static_cast<int>(cls) > static_cast<int>(bestClass)) {  // a later group must be better
            bestClass = cls;
            bestClassGroup = g;
        }
        int top = 0;
        // The human's own cards are included. If one of them has the highest sortNumber, all
        // groups tie and the strict comparison below keeps the first.
        for (const Card& c : hand.view()) top = std::max(top, static_cast<int>(c.sortNumber));
        if (top > highTop) {
            highTop = top;
            highGroup = g;
        }
        const CardCounts counts = countCards(hand.view());
        DEBUG_LOG(textFormat("카드 족보 : {}", toString(cls)));
        DEBUG_LOG(textFormat("같은숫자 갯수 : {0}", counts.counts[0]));
        DEBUG_LOG(textFormat("같은그림 갯수 : {0}", counts.counts[1]));
        DEBUG_LOG(textFormat("이어지는숫자 갯수 : {0}", counts.counts[2]));
        // The counts cover the human's cards too, so a pair already held sets sameCard for every
        // group and the last one stays.
        if (counts.counts[0] >= 2) sameCard = g;  // the last group wins each of these
        if (counts.counts[1] >= 4) sameType4 = g;
        if (counts.counts[2] >= 4) straight4 = g;
        if (counts.counts[1] >= 3) sameType3 = g;
        if (counts.counts[2] >= 3) straight3 = g;
    }
    DEBUG_LOG(textFormat("sameCard : {0}", sameCard));
    DEBUG_LOG(textFormat("sameType : {0}", sameType4 >= 0 ? sameType4 : sameType3));
    DEBUG_LOG(textFormat("straight : {0}", straight4 >= 0 ? straight4 : straight3));

    int choice = highGroup;
    // A made hand of two pairs or better outranks any four-card draw, even one in another group.
    // Below that the order is four of a suit, four in sequence, a pair, three of a suit, three in
    // sequence, then the highest card.
    if (static_cast<int>(bestClass) >= static_cast<int>(JOKBO_TYPE::TWOPAIR))
        choice = bestClassGroup;
    else if (sameType4 >= 0)
        choice = sameType4;
    else if (straight4 >= 0)
        choice = straight4;
    else if (sameCard >= 0)
        choice = sameCard;
    else if (sameType3 >= 0)
        choice = sameType3;
    else if (straight3 >= 0)
        choice = straight3;
    DEBUG_LOG(textFormat("choiceDeck : {0}", choice));
    return choice;
}

// Compares hand classes only, so two flushes of different height tie. With no complete group the
// result is 0, which leaves the deck alone.
int chooseBestClassGroup(std::span<const Card> human, const DeckCardsClass& deck, int groups, int size) {
    const int n = usableGroups(deck, groups, size);
    JOKBO_TYPE bestClass = JOKBO_TYPE::EMPTY;
    int choice = 0;
    for (int g = 0; g < n; ++g) {
        const Hand hand = handWith(human, groupCards(deck, g, size));
        const JOKBO_TYPE cls = JokBo::keyClass(JokBo::jokBoKey(hand.view()));
        DEBUG_LOG(textFormat("카드 족보 : {}", toString(cls)));
        if (static_cast<int>(cls) > static_cast<int>(bestClass)) {  // the earlier group wins a tie
            bestClass = cls;
            choice = g;
        }
    }
    DEBUG_LOG(textFormat("choiceDeck : {0}", choice));
    return choice;
}

// Looks for the group that makes the best pocket pair of cards together with those the human
// keeps.
int chooseChangeGroup(std::span<const Card> kept, const DeckCardsClass& deck, int groups, int size) {
    const int n = usableGroups(deck, groups, size);
    int choice = 0;
    int bestLevel = 0;
    for (int g = 0; g < n; ++g) {
        const auto group = groupCards(deck, g, size);
        for (const Card& c : group) DEBUG_LOG(textFormat("card : {},{}", c.number, toString(c.pae_type)));
        const Hand hand = handWith(kept, group);
        // pocketLevel is given two cards, so shorter hands are skipped. With one card kept the
        // second comes from the group; with none kept both do.
        if (hand.n < 2) continue;
        const int level = ai::pocketLevel(hand.cards[0], hand.cards[1]);
        if (level >= bestLevel) {  // the later group wins a tie
            bestLevel = level;
            choice = g;
        }
    }
    DEBUG_LOG(textFormat("choiceDeck : {0}", choice));
    return choice;
}

}  // namespace velmora::arrangement

// ---------------------------------------------------------------------------------------------
// The PokerManager operations the hand flow calls.

namespace velmora {

namespace {

// Copies card values out of the object list, so the result stays usable if the list changes. Null
// and invalid entries are left out, and the order is kept.
std::vector<Card> valuesOf(const CardList& list) {
    std::vector<Card> out;
    out.reserve(list.size());
    for (const CardPicture* p : list)
        if (p != nullptr && p->card.isValid()) out.push_back(p->card);
    return out;
}

int enteredRoom() { return LobyInfo::enter_room_number; }

}  // namespace

void PokerManager::poketCardChoice(int boss) {
    const int room = enteredRoom();
    const int c = arrangement::candidateCount(arrangement::Moment::POCKET_CHOICE, room);
    // Past this check the room is known to be 0..6, which the seat walk and the ROOM_PLAYER_COUNT
    // index below depend on.
    if (c <= 0) return;
    DEBUG_LOG("############ 포켓카드 카드 조작 ############");
    std::vector<std::vector<Card>> lists(static_cast<std::size_t>(c));
    for (auto& list : lists) initCardList(list);
    const int m = arrangement::humanDealPosition(room, boss);
    DEBUG_LOG(textFormat("==================== 나는 몇번째 카드를 받는지 : {} ====================", m));
    const int choice = arrangement::choosePocketList(lists, m,
                                                     PokerInfo::ROOM_PLAYER_COUNT[static_cast<std::size_t>(room)]);
    // Replaces the whole hand's list, so this has to run after initPokerData, which would
    // overwrite the choice, and before a deck is filled from cards.
    if (choice >= 0) cards = lists[static_cast<std::size_t>(choice)];
}

void PokerManager::firstCommunityCardChange(DeckCardsClass& deckCardsClass) {
    const int c = arrangement::candidateCount(arrangement::Moment::FIRST_COMMUNITY, enteredRoom());
    if (c <= 0) return;
    DEBUG_LOG("############ 커뮤니티 카드 3장 조작 ############");
    // Seat 0 is the human. The cards must already have been dealt to that seat, or the groups are
    // judged on their own.
    const auto human = valuesOf(getPlayerCardList(0));
    const int choice = arrangement::chooseFirstCommunityGroup(human, deckCardsClass, c);
    arrangement::moveGroupToTop(deckCardsClass, choice, 3);
}

void PokerManager::Community6CardChange(DeckCardsClass& deckCardsClass) {
    const int c = arrangement::candidateCount(arrangement::Moment::SIXTH_CHOICE, enteredRoom());
    if (c <= 0) return;
    DEBUG_LOG("############ 포켓카드 선택 조작 ############");
    const auto human = valuesOf(getPlayerCardList(0));
    // The same c goes in as group count and group size, and again as size to moveGroupToTop, so
    // both calls see the same groups.
    const int choice = arrangement::chooseBestClassGroup(human, deckCardsClass, c, c);
    arrangement::moveGroupToTop(deckCardsClass, choice, c);
}

// The parameter cards hides the member of that name: here it means the cards being replaced, not
// the hand's 52.
void PokerManager::poketCardChange(DeckCardsClass& deckCardsClass, const std::vector<Card>& cards,
                                   const std::string& kind) {
    // Only the item's pocket-card change is arranged.
    if (kind != "myCardChange1" || cards.empty()) return;
    const int c = arrangement::candidateCount(arrangement::Moment::CARD_CHANGE, enteredRoom());
    if (c <= 0) return;
    DEBUG_LOG("############ 포켓카드 카드 변경 조작 ############");
    std::vector<Card> kept;
    for (const Card& card : valuesOf(getPlayerPoketCardList(0))) {
        // A pocket card that is being replaced must not count towards the new pair.
        if (std::find(cards.begin(), cards.end(), card) != cards.end()) continue;
        DEBUG_LOG(textFormat("남은카드 : {} / {}", card.number, toString(card.pae_type)));
        kept.push_back(card);
    }
    // One group is as large as the exchange. Replacing one card in room 0 compares the three
    // topmost cards one by one, each beside the kept card.
    const int k = static_cast<int>(cards.size());
    const int choice = arrangement::chooseChangeGroup(kept, deckCardsClass, c, k);
    arrangement::moveGroupToTop(deckCardsClass, choice, k);
}

}  // namespace velmora
