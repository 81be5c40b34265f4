#pragma once
// The dealer's arrangement in the low rooms: at four moments of a hand several possible
// continuations of the deal are judged by what they would give the human player (seat 0), and
// the best becomes the real deal. Cards are only reordered, never added or lost.
//
// Deck positions: the top of the deck is the last index (count - 1) and is dealt next. Group g of
// size k is the k cards at indexes count-1-g*k down to count-g*k-k, top first; group 0 is what the
// deal would give unarranged.
//
// The PokerManager operations (poketCardChoice, firstCommunityCardChange, Community6CardChange,
// poketCardChange) read the room and seat 0's cards and call the pieces below.
#include <span>
#include <vector>

#include "core/card.hpp"

namespace velmora::arrangement {

enum class Moment {
    POCKET_CHOICE,    // the pocket cards, before the deck is made
    FIRST_COMMUNITY,  // the first three community cards, just before they are dealt
    SIXTH_CHOICE,     // the two cards offered by the sixth-card choice
    CARD_CHANGE,      // the new cards of a pocket-card change
};

// Candidates judged at a moment in a room; 0 means the deal is left alone.
int candidateCount(Moment moment, int room);

// How many cards the human player is dealt after in the pocket deal that starts with the first
// seat the room marks after `boss`: seat 0 then receives the cards at positions m and
// m + ROOM_PLAYER_COUNT[room] of the hand's list.
int humanDealPosition(int room, int boss);

// The k cards of group g, top first. Empty when the deck holds fewer than (g + 1) * k cards.
std::vector<Card> groupCards(const DeckCardsClass& deck, int group, int size);
// Exchanges group g with group 0 card by card (changeDeckCard(count - j, count - j - g*k) for
// j = 1..k), so group g is dealt next. Group 0, or a group the deck cannot hold, changes nothing.
void moveGroupToTop(DeckCardsClass& deck, int group, int size);

// The list (of several freshly shuffled 52-card lists) that gives the human player the highest
// pocket level at positions m and m + seatCount; the later list wins ties.
int choosePocketList(std::span<const std::vector<Card>> lists, int m, int seatCount);

// The group of three for the first community cards, judged with the human's pocket cards:
// two pair or better (the first group with the best class); else the last group that makes four of
// a suit, then a straight window of four, then a pair, then three of a suit, then a window of three;
// else the first group with the strictly highest top card.
int chooseFirstCommunityGroup(std::span<const Card> human, const DeckCardsClass& deck, int groups);

// The group that gives the human's cards the best class; the earlier group wins ties.
int chooseBestClassGroup(std::span<const Card> human, const DeckCardsClass& deck, int groups, int size);

// The group whose cards, after the kept pocket cards, give the highest pocket level over the first
// two cards; the later group wins ties.
int chooseChangeGroup(std::span<const Card> kept, const DeckCardsClass& deck, int groups, int size);

}  // namespace velmora::arrangement
