/*
 * Converts between cards and their short text; a ten read as "Th" is written back as "10h".
 */
#include "core/card_text.hpp"

namespace velmora {

std::optional<Card> parseCardText(std::string_view text) {
    // Checked first because size() - 1 would wrap around on empty text.
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    // The last character is the suit and the rest the rank: "10h" splits into "10" and 'h', while
    // "10" gives rank "1" and is rejected.
    const std::string_view rank = text.substr(0, text.size() - 1);
    int number = 0;
    if (rank == "A")
        number = 1;
    else if (rank == "J")
        number = 11;
    else if (rank == "Q")
        number = 12;
    else if (rank == "K")
        number = 13;
    else if (rank == "T" || rank == "10")
        number = 10;
    else if (rank.size() == 1 && rank[0] >= '2' && rank[0] <= '9')
        number = rank[0] - '0';
    else
        return std::nullopt;
    PAE_TYPE suit;
    switch (text.back()) {
        case 'c': suit = PAE_TYPE::CLOVER; break;
        case 'h': suit = PAE_TYPE::HEART; break;
        case 'd': suit = PAE_TYPE::DIAMOND; break;
        case 's': suit = PAE_TYPE::SPADE; break;
        default: return std::nullopt;
    }
    return Card(number, suit);
}

std::string cardText(const Card& card) {
    static constexpr std::string_view ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static constexpr char suits[] = {'c', 'h', 'd', 's'};
    // Keeps both table indexes in range: a default card, number 0, would otherwise read ranks[-1].
    if (!card.isValid()) return "??";
    std::string out(ranks[card.number - 1]);
    out += suits[static_cast<int>(card.pae_type)];
    return out;
}

}  // namespace velmora
