/*
 * Sets a card object's picture and tells its view, and finds or trades deck cards by index.
 */
#include "core/card.hpp"

#include <utility>

namespace velmora {

void CardPicture::update_image(std::string_view picture) {
    picture_.assign(picture);
    notify(CardPictureView::Change::IMAGE);
}

CardPicture* DeckCardsClass::getDeckCard(int index) const {
    if (index < 0 || index >= getDeckCardCount()) return nullptr;
    return deckCards[static_cast<std::size_t>(index)];
}

void DeckCardsClass::changeDeckCard(int change1, int change2) {
    CardPicture* a = getDeckCard(change1);
    CardPicture* b = getDeckCard(change2);
    if (a == nullptr || b == nullptr || a == b) return;
    // No view is notified here, and each object keeps its old picture name and marks.
    std::swap(a->card, b->card);
}

}  // namespace velmora
