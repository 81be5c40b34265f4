/*
 * Turns words into cards, keeping their order and checking each new card against those already
 * accepted.
 */
#include "card_text.hpp"

#include "command.hpp"

namespace velmora::tool {

std::vector<Card> parseDistinctCards(const std::vector<std::string>& words) {
    std::vector<Card> cards;
    for (const std::string& word : words) {
        const std::optional<Card> c = parseCard(word);
        if (!c) throw UsageError{"not a card: '" + word + "' (rank A 2-10 J Q K or T, then suit c h d s)"};
        // Compares parsed cards rather than text, so "Th" after "10h" counts as a repeat.
        for (const Card& earlier : cards) {
            if (earlier == *c) throw UsageError{"card given twice: " + cardText(*c)};
        }
        cards.push_back(*c);
    }
    return cards;
}

}  // namespace velmora::tool
