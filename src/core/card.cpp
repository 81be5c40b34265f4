/*
 * Changes what a table card object shows and manages the deck that points at those objects. Each
 * setter stores its new value before calling notify, so a view that reads the picture back inside
 * its callback sees the new state. The deck functions move pointers or card values only and call
 * no view.
 */
#include "core/card.hpp"

#include <utility>

namespace velmora {

void CardPicture::notify(CardPictureView::Change what) {
    if (view_ != nullptr) view_->onCardPictureChanged(*this, what);
}

void CardPicture::update_image(std::string_view picture) {
    picture_.assign(picture);
    notify(CardPictureView::Change::IMAGE);
}

void CardPicture::enable_collider(bool flag) {
    collider_ = flag;
    notify(CardPictureView::Change::COLLIDER);
}

void CardPicture::set_cancel(bool visible) {
    cancel_ = visible;
    notify(CardPictureView::Change::CANCEL_MARK);
}

void CardPicture::set_change(bool visible) {
    change_ = visible;
    notify(CardPictureView::Change::CHANGE_MARK);
}

void CardPicture::set_shadow_card(bool visible) {
    shadow_ = visible;
    notify(CardPictureView::Change::SHADOW);
}

CardPicture* DeckCardsClass::popDeckCard() {
    if (deckCards.empty()) return nullptr;
    CardPicture* top = deckCards.back();
    deckCards.pop_back();
    return top;
}

CardPicture* DeckCardsClass::getDeckCard(int index) const {
    // The range test comes before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= getDeckCardCount()) return nullptr;
    return deckCards[static_cast<std::size_t>(index)];
}

void DeckCardsClass::changeDeckCard(int change1, int change2) {
    CardPicture* a = getDeckCard(change1);
    CardPicture* b = getDeckCard(change2);
    if (a == nullptr || b == nullptr || a == b) return;
    // Only the card values trade places; picture names, marks and shadow stay with their objects.
    std::swap(a->card, b->card);
}

}  // namespace velmora
