#pragma once
// JokBoLadder: the hand ladder as a pure evaluator, cards in, key and lists out. Classifies up to 9
// cards into a JOKBO_TYPE and an ordered card list that makes two hands of one class comparable
// card by card, gives a hand's comparison key, and names a hand for the table. It keeps no state
// besides the choice of paths the processor has (core/jokbo/paths.hpp). The table reaches it as
// JokBo (core/jokbo.hpp), which adds the showdown's state over a PokerManager.
//
// Order of the evaluated list: first the cards that make the class (the leading cards), then every
// other card from the highest sortNumber down. Cards of equal rank are always taken in suit order
// CLOVER, HEART, DIAMOND, SPADE, so the result does not depend on the order the cards came in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/card.hpp"
#include "core/poker_info.hpp"

namespace velmora {

class TextSource;

// Most cards one evaluation takes: a seat's six cards plus a group of three offered by the deck
// when the sixth-card choice is arranged.
inline constexpr std::size_t JOKBO_MAX_CARDS = 9;

// A list of at most N elements held inline (no allocation). Only the first size() slots are ever
// written or copied, so making an empty list costs nothing.
template <class T, std::size_t N>
class FixedList {
    static_assert(std::is_trivially_copyable_v<T>, "FixedList holds plain values");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    FixedList() = default;
    FixedList(const FixedList& other) : size_(other.size_) { std::memcpy(storage_, other.storage_, size_ * sizeof(T)); }
    FixedList& operator=(const FixedList& other) {
        size_ = other.size_;
        std::memmove(storage_, other.storage_, size_ * sizeof(T));
        return *this;
    }

    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    void push_back(const T& v) {
        if (size_ >= N) throw std::length_error("FixedList: capacity exceeded");
        data()[size_++] = v;
    }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T* data() { return std::launder(reinterpret_cast<T*>(storage_)); }
    const T* data() const { return std::launder(reinterpret_cast<const T*>(storage_)); }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    // For the evaluator, which fills the storage directly.
    void setSizeUnchecked(std::size_t n) { size_ = static_cast<std::uint8_t>(n); }

private:
    alignas(T) unsigned char storage_[N * sizeof(T)];
    std::uint8_t size_ = 0;
};

// The result of one evaluation: the class and every evaluated card, leading cards first.
template <class T>
struct BasicJokboCheckValue {
    JOKBO_TYPE jokBo = JOKBO_TYPE::EMPTY;
    FixedList<T, JOKBO_MAX_CARDS> jokBoCardList;
};
using JokboCheckValue = BasicJokboCheckValue<CardPicture*>;  // over the table's card objects
using JokboCardValue = BasicJokboCheckValue<Card>;           // over plain card values

// A hand's comparison key: the class in bits 20-23 and the sortNumbers of the first five cards of
// the evaluated list in bits 16-19 (the first card) down to bits 0-3 (the fifth), 0 where a hand
// has fewer cards. A higher key is a better hand and equal keys are equal hands, exactly as the
// showdown compares them (class first, then the five cards position by position).
using JokboKey = std::uint32_t;

// What the key's sum over a hand also tells: how many cards it has of each rank (nibble r for rank
// r, 0..12 for 2..A) and of each suit (byte s for PAE_TYPE s).
struct HandTally {
    std::uint64_t ranks = 0;
    std::uint32_t suits = 0;
};

class JokBoLadder {
public:
    // Evaluates the given cards and reorders the list itself in place by sortNumber descending
    // (callers that must keep their order pass a copy, or use evaluate()). At most JOKBO_MAX_CARDS
    // cards (more throws std::length_error); a card that is not a playing card throws
    // std::invalid_argument; card objects must not be null. Nothing is allocated.
    static JokboCheckValue jokBoCheck(std::span<CardPicture*> cardList);
    static JokboCheckValue jokBoCheck(CardList& cardList) { return jokBoCheck(std::span<CardPicture*>(cardList)); }
    static JokboCardValue jokBoCheck(std::span<Card> cardList);
    static JokboCardValue jokBoCheck(std::vector<Card>& cardList) { return jokBoCheck(std::span<Card>(cardList)); }
    // The same evaluations without touching the caller's list (no copy of a seat's list needed).
    static JokboCardValue evaluate(std::span<const Card> cards);
    static JokboCheckValue evaluate(std::span<CardPicture* const> cardList);
    static JokboCheckValue evaluate(const CardList& cardList) {
        return evaluate(std::span<CardPicture* const>(cardList.data(), cardList.size()));
    }

    // The comparison key of a hand, without building its card list. Same input rules as evaluate():
    // at most JOKBO_MAX_CARDS cards (more throws std::length_error), a card that is not a playing
    // card throws std::invalid_argument, card objects must not be null. Up to seven distinct cards
    // take a table lookup and no branch on the cards.
    static JokboKey jokBoKey(std::span<const Card> cards);
    static JokboKey jokBoKey(std::span<CardPicture* const> cardList);
    static JokboKey jokBoKey(const CardList& cardList) {
        return jokBoKey(std::span<CardPicture* const>(cardList.data(), cardList.size()));
    }
    // The key of up to seven distinct playing cards and their tally, from one pass over them.
    // Returns false and writes nothing for anything else (more cards, a card twice, something that
    // is no card); the caller then takes jokBoKey and counts the cards itself.
    static bool jokBoKeyAndTally(std::span<const Card> cards, JokboKey& key, HandTally& tally);
    // The keys of many seven-card hands stored one after the other: keys[i] is the key of
    // cards[7 * i] to cards[7 * i + 6]. cards.size() must be 7 * keys.size() (else
    // std::invalid_argument).
    static void jokBoKeys(std::span<const Card> cards, std::span<JokboKey> keys);
    // Where the processor has 512-bit vector instructions the batch above takes eight hands at a
    // time, the showdown's best fives (keysAndBestFivesOverBoard) are found for its seats side by
    // side, and jokBoCheck and evaluate write the lists of five to seven distinct cards in vector
    // lanes (with the bit instructions below also on), with the same results. This turns that on or
    // off (for tests and benchmarks, which compare both) and returns whether it is now on.
    static bool useVectorKeys(bool on);
    // Where the processor has bit extracts and counts (x86-64 with BMI2), the evaluation of five to
    // seven distinct cards writes each card straight to its places in the lists, with the same
    // results as the plain ladder. This turns that on or off and returns whether it is now on.
    static bool useBitInstructions(bool on);
    // The key and the evaluated list together (what the showdown stores), leaving the input alone.
    static JokboKey evaluateWithKey(std::span<CardPicture* const> cardList, JokboCheckValue& out);
    // The key and the first five cards of the evaluated list (the same objects evaluate() puts
    // there), without building the rest of the list: what the showdown stores for a seat. Takes
    // five to seven distinct playing cards; for anything else it returns false and writes nothing,
    // and the caller evaluates the cards in full (which also reports their errors).
    static bool keyAndBestFive(std::span<CardPicture* const> cardList, JokboKey& key, CardPicture** five);
    // The same for several hands at once, one step for all hands before the next, so that their
    // table lookups overlap. `taken` tells which hands it took (the others are left as they were).
    // Only the first `count` cards are read, and `five` is written only when `taken`, so neither
    // array is cleared when a hand is made.
    struct HandOfFive {
        std::array<CardPicture*, JOKBO_MAX_CARDS> cards;
        std::size_t count = 0;
        bool taken = false;
        JokboKey key = 0;
        std::array<CardPicture*, 5> five;
    };
    static void keysAndBestFives(std::span<HandOfFive> hands);

    // The same for the seats of one showdown, whose lists are their two pocket cards followed by
    // the same community card objects: the community cards are read once. keys[i] is seats[i]'s
    // key and fiveOf[i] points to the five places its best five are written to (so that the
    // showdown writes them straight into the seats). Returns false and writes nothing when the
    // seats are not like that (lists of different lengths or other community objects, fewer than
    // five or more than seven cards, a card twice in a hand, something that is no card, one card
    // shown by two objects); the caller then takes keysAndBestFives.
    static bool keysAndBestFivesOverBoard(std::span<const CardList* const> seats, JokboKey* keys,
                                          CardPicture** const* fiveOf);
    static bool keysAndBestFivesOverBoard(std::span<const CardList* const> seats, JokboKey* keys,
                                          std::array<CardPicture*, 5>* fives) {
        std::array<CardPicture**, 7> fiveOf{};
        for (std::size_t i = 0; i < seats.size() && i < fiveOf.size(); ++i) fiveOf[i] = fives[i].data();
        return keysAndBestFivesOverBoard(seats, keys, fiveOf.data());
    }

    // The evaluations (class and whole list, as evaluate() gives them) of the seats of one table,
    // whose lists are their two pocket cards followed by the same community card objects: the
    // community cards are read once and each seat's class and list come from one sum of its cards
    // (by places where the processor has bit instructions, else from its key). out[i] is seats[i]'s.
    // Returns false and writes nothing useful when the seats are not like that (lists of different
    // lengths or other community objects, fewer than two or more than seven cards, a card twice in
    // a hand, something that is no card, one card shown by two objects); the caller then evaluates
    // each seat.
    static bool evaluateOverBoard(std::span<const CardList* const> seats, JokboCheckValue* out);

    // The class of a key, and the sortNumber at `position` (0..4) of its evaluated list.
    static constexpr JOKBO_TYPE keyClass(JokboKey key) { return static_cast<JOKBO_TYPE>(key >> 20); }
    static constexpr int keyRank(JokboKey key, int position) {
        return static_cast<int>((key >> (16 - 4 * position)) & 0xF);
    }
    // The key of a class and its evaluated list (only the first five cards count).
    template <class Range>
    static JokboKey keyOf(JOKBO_TYPE jokBo, const Range& list) {
        JokboKey key = static_cast<JokboKey>(jokBo) << 20;
        int position = 0;
        for (const auto& c : list) {
            if (position == 5) break;
            key |= static_cast<JokboKey>(sortNumberOf(c)) << (16 - 4 * position++);
        }
        return key;
    }

    // The same text for a class and its evaluated cards.
    static std::string jokBoText(JOKBO_TYPE jokBo, std::span<const CardPicture* const> cards);
    static std::string jokBoText(JOKBO_TYPE jokBo, std::span<const CardPicture* const> cards,
                                 const TextSource& language);
    // A rank as the table writes it: "A", "2".."10", "J", "Q", "K".
    static std::string_view rankText(int number);

private:
    static int sortNumberOf(const Card& c) { return c.sortNumber; }
    static int sortNumberOf(const CardPicture* c) { return c->card.sortNumber; }
};

}  // namespace velmora
