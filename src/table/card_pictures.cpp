/*
 * Builds card picture names and picks the atlas they come from. A design set for the run is held
 * in one file-wide string that atlasFor consults before the saved design.
 */
#include "table/card_pictures.hpp"

#include "data/game_data.hpp"

namespace velmora::card_pictures {

namespace {
constexpr char kSuitPrefix[4] = {'c', 'h', 'd', 's'};
char suitLetter(PAE_TYPE t) {
    const int i = static_cast<int>(t);
    // The index is PAE_TYPE's numeric value; one outside 0 to 3 yields '?' instead of reading past
    // the table.
    return i >= 0 && i < 4 ? kSuitPrefix[i] : '?';
}
}  // namespace

std::string faceSprite(const Card& card) {
    std::string s(1, suitLetter(card.pae_type));
    s += '_';
    s += std::to_string(card.number);
    return s;
}

namespace {
std::string g_runDesign;
}  // namespace

std::string_view atlasFor(std::string_view adTime1) {
    const std::string_view design = g_runDesign.empty() ? adTime1 : std::string_view(g_runDesign);
    if (design == "simple") return SIMPLE_ATLAS;
    if (design == "four-colour") return FOUR_COLOUR_ATLAS;
    return CLASSIC_ATLAS;
}

void setDesignForThisRun(std::string design) { g_runDesign = std::move(design); }

bool isDesignName(std::string_view design) { return GameData::AdTime::isCardDesign(design); }

}  // namespace velmora::card_pictures
