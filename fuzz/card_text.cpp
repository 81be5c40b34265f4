// Card texts: a text is a card or nothing, and a card's text reads back as the same card.
#include "core/card_text.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string input = fuzz::text(data, size);
    const auto card = parseCardText(input);
    if (!card) return 0;
    if (card->number < 1 || card->number > 13) fuzz::broken("a card's number is 1 to 13", input);
    const std::string back = cardText(*card);
    const auto again = parseCardText(back);
    if (!again || !(*again == *card)) fuzz::broken("a card's text names the same card", back);
    return 0;
}
