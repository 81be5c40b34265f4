// The names the table shows for a hand: "K,5 Two Pair", "A Flush", and a rank as the table writes it.
#include <string>
#include <string_view>

#include "core/jokbo_ladder.hpp"
#include "core/language.hpp"

namespace velmora {

// Ranks run from 1 (the ace) to 13 (the king), so the index is number - 1 and 11 gives "J". A
// number outside that range gives an empty view. The views point at string literals, so they stay
// valid after the call.
std::string_view JokBoLadder::rankText(int number) {
    static constexpr std::string_view names[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    if (number < 1 || number > 13) return {};
    return names[number - 1];
}

std::string JokBoLadder::jokBoText(JOKBO_TYPE jokBo, std::span<const CardPicture* const> cards) {
    // The source is looked up again on each call, so a newly installed one shows in the next text.
    return jokBoText(jokBo, cards, textSource());
}

std::string JokBoLadder::jokBoText(JOKBO_TYPE jokBo, std::span<const CardPicture* const> cards,
                                   const TextSource& language) {
    auto rank = [&](std::size_t position) -> std::string {
        // A missing or null card leaves its rank empty while the separators stay, so the text then
        // begins with a space or a comma.
        if (position >= cards.size() || cards[position] == nullptr) return {};
        return std::string(rankText(cards[position]->card.number));
    };
    auto single = [&](const char* key) { return rank(0) + " " + language.text(key); };
    switch (jokBo) {
        case JOKBO_TYPE::EMPTY: return {};
        case JOKBO_TYPE::HIGHCARD: return single("jokbo_1");
        case JOKBO_TYPE::ONEPAIR: return single("jokbo_2");
        // Needs the pairs grouped first: K K 5 5 A reads positions 0 and 2 and gives "K,5".
        case JOKBO_TYPE::TWOPAIR: return rank(0) + "," + rank(2) + " " + language.text("jokbo_3");
        case JOKBO_TYPE::THREEKIND: return single("jokbo_4");
        case JOKBO_TYPE::STRAIGHT:
        case JOKBO_TYPE::MOUNTAIN: return single("jokbo_5");
        case JOKBO_TYPE::FLUSH: return single("jokbo_6");
        // Needs the three equal cards first, which puts the pair's rank at position 3.
        case JOKBO_TYPE::FULLHOUSE: return rank(0) + "," + rank(3) + " " + language.text("jokbo_7");
        case JOKBO_TYPE::FOURCARD: return single("jokbo_8");
        case JOKBO_TYPE::STRAIGHTFLUSH: return single("jokbo_9");
        case JOKBO_TYPE::RSTRAIGHTFLUSH: return language.text("jokbo_10");
    }
    return {};
}

}  // namespace velmora
