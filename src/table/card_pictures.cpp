/*
 * Builds a card's face sprite name from its suit and number, and maps the saved design to an
 * atlas.
 */
#include "table/card_pictures.hpp"

namespace velmora::card_pictures {

namespace {
constexpr char kSuitPrefix[4] = {'c', 'h', 'd', 's'};
char suitLetter(PAE_TYPE t) {
    const int i = static_cast<int>(t);
    // A suit outside 0 to 3 gives '?' rather than reading past the table.
    return i >= 0 && i < 4 ? kSuitPrefix[i] : '?';
}
}  // namespace

std::string faceSprite(const Card& card) {
    std::string s(1, suitLetter(card.pae_type));
    s += '_';
    s += std::to_string(card.number);
    return s;
}

std::string_view atlasFor(std::string_view adTime1) {
    return adTime1 == "simple" ? SIMPLE_ATLAS : CLASSIC_ATLAS;
}


}  // namespace velmora::card_pictures
