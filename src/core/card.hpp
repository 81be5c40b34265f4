#pragma once
// Cards: the card value, the table's card object (its model side) and the dealing deck.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/poker_info.hpp"

namespace velmora {

// One playing card. `number` is 1 (ace) to 13 (king); `sortNumber` is the rank used for ordering,
// 14 for the ace and otherwise equal to `number`. A default-constructed card is "no card"
// (number 0) and is never dealt.
struct Card {
    // `code` is the card's place in the hand ladder's 64-bit word of cards: rank * 4 + 3 - suit,
    // rank 0 to 12 for 2 to A, so 0 to 51 for the 52 cards and NO_CODE for anything that is no
    // playing card. The constructor derives it from number and suit (the fields are set only there).
    static constexpr std::uint8_t NO_CODE = 63;
    static constexpr std::uint8_t codeOf(int number, PAE_TYPE suit) {
        const int s = static_cast<int>(suit);
        if (number < 1 || number > 13 || s < 0 || s > 3) return NO_CODE;
        return static_cast<std::uint8_t>((number == 1 ? 12 : number - 2) * 4 + 3 - s);
    }

    std::uint8_t number = 0;
    std::uint8_t sortNumber = 0;
    std::uint8_t code = NO_CODE;
    PAE_TYPE pae_type = PAE_TYPE::CLOVER;

    constexpr Card() = default;
    constexpr Card(int number_, PAE_TYPE pae_type_)
        : number(static_cast<std::uint8_t>(number_)),
          sortNumber(static_cast<std::uint8_t>(number_ == 1 ? 14 : number_)),
          code(codeOf(number_, pae_type_)),
          pae_type(pae_type_) {}

    constexpr bool is_same(int number_, PAE_TYPE pae_type_) const { return number == number_ && pae_type == pae_type_; }
    constexpr bool is_same_number(int number_) const { return number == number_; }
    constexpr bool is_same_type(PAE_TYPE pae_type_) const { return pae_type == pae_type_; }
    // A real card: rank 1..13 and one of the four suits.
    constexpr bool isValid() const {
        return number >= 1 && number <= 13 && static_cast<int>(pae_type) >= 0 && static_cast<int>(pae_type) <= 3;
    }

    friend constexpr bool operator==(const Card& a, const Card& b) {
        return a.number == b.number && a.pae_type == b.pae_type;
    }
};

class CardPicture;

// What the table's drawing side hears from a card object. The table sets one per card object; the
// rules never need one (the pointer stays null in the rules engine and its tests).
class CardPictureView {
public:
    enum class Change { IMAGE, COLLIDER, CANCEL_MARK, CHANGE_MARK, SHADOW };
    virtual ~CardPictureView() = default;
    virtual void onCardPictureChanged(CardPicture& picture, Change what) = 0;
};

// Colour the card picture is drawn with (channels 0..1).
struct CardTint {
    float r, g, b, a;
    friend constexpr bool operator==(const CardTint&, const CardTint&) = default;
};

// The table object of one physical card: the card it shows now, its picture (face or back), its
// touch area, the cancel and change marks drawn over it, and the grey shadow tint.
class CardPicture {
public:
    static constexpr CardTint SHADOW_TINT{120.0f / 255.0f, 120.0f / 255.0f, 120.0f / 255.0f, 1.0f};
    static constexpr CardTint PLAIN_TINT{1.0f, 1.0f, 1.0f, 1.0f};

    CardPicture() = default;
    explicit CardPicture(Card c) : card(c) {}

    // The card shown now. Swapped between objects by DeckCardsClass::changeDeckCard.
    Card card;

    void update_card(Card c) { card = c; }

    void update_image(std::string_view picture);
    // True when the picture shown now has the given name.
    bool isSame_image(std::string_view picture) const { return picture_ == picture; }
    const std::string& pictureName() const { return picture_; }

    void enable_collider(bool flag) {
        collider_ = flag;
        notify(CardPictureView::Change::COLLIDER);
    }
    bool colliderEnabled() const { return collider_; }

    void set_cancel(bool visible) {
        cancel_ = visible;
        notify(CardPictureView::Change::CANCEL_MARK);
    }
    void set_change(bool visible) {
        change_ = visible;
        notify(CardPictureView::Change::CHANGE_MARK);
    }
    bool cancelShown() const { return cancel_; }
    bool changeShown() const { return change_; }

    // Dims the card to grey when true; untinted white when false.
    void set_shadow_card(bool visible) {
        shadow_ = visible;
        notify(CardPictureView::Change::SHADOW);
    }
    bool shadowShown() const { return shadow_; }
    CardTint tint() const { return shadow_ ? SHADOW_TINT : PLAIN_TINT; }

    bool is_same(int number, PAE_TYPE pae_type) const { return card.is_same(number, pae_type); }
    bool is_same_number(int number) const { return card.is_same_number(number); }
    bool is_same_type(PAE_TYPE pae_type) const { return card.is_same_type(pae_type); }

    // The drawing side's hook; null by default. The view must outlive this object or be reset.
    void setView(CardPictureView* view) { view_ = view; }
    CardPictureView* view() const { return view_; }

private:
    void notify(CardPictureView::Change what) {
        if (view_ != nullptr) view_->onCardPictureChanged(*this, what);
    }

    std::string picture_;
    bool collider_ = false;
    bool cancel_ = false;
    bool change_ = false;
    bool shadow_ = false;
    CardPictureView* view_ = nullptr;
};

// A list of card objects as the rules hand them around (seat cards, pocket cards, evaluated hands).
// The objects belong to the table (or to a test); lists only point at them.
using CardList = std::vector<CardPicture*>;

// The deck of card objects for the current hand: index 0 is the bottom, the last element the top.
class DeckCardsClass {
public:
    std::vector<CardPicture*> deckCards;

    void initDeckCard() { deckCards.clear(); }
    void addDeckCard(CardPicture* card) { deckCards.push_back(card); }
    // Removes and returns the top card object; null when the deck is empty.
    CardPicture* popDeckCard() {
        if (deckCards.empty()) return nullptr;
        CardPicture* top = deckCards.back();
        deckCards.pop_back();
        return top;
    }
    int getDeckCardCount() const { return static_cast<int>(deckCards.size()); }
    // The card object at `index` counted from the bottom; null for an index outside the deck.
    CardPicture* getDeckCard(int index) const;
    // Exchanges the cards shown by the objects at the two indexes; the objects keep their places.
    // Indexes outside the deck leave it unchanged.
    void changeDeckCard(int change1, int change2);
};

}  // namespace velmora
