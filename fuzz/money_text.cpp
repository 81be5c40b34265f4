// Money texts from outside: parsing is strict and bounded, a parsed amount writes back to the same
// value, and the money words are made for any text without failing.
#include "core/language.hpp"
#include "core/money.hpp"
#include "core/whatoo_utility.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    const std::string input = fuzz::text(data, size);
    const Money::Parsed parsed = Money::parseChecked(input);
    if (parsed.money.has_value() == !parsed.error.empty()) fuzz::broken("a parse gives a value or a reason", input);
    if (input.size() > Money::MAX_TEXT_LENGTH && parsed.money) fuzz::broken("long texts are refused", input);
    if (parsed.money) {
        const std::string back = parsed.money->str();
        if (Money::parse(back) != parsed.money) fuzz::broken("an amount's text reads back as the amount", back);
        (void)WhaTooUtility::getMoneyText(*parsed.money, true);
        (void)WhaTooUtility::getMoneyTextEN(*parsed.money);
        const BuiltinTextSource en("en", false);
        (void)WhaTooUtility::getMoneyTextBase(back, en);
    }
    // The text functions are also handed raw texts (digits only, as the game stores them); they must
    // cope with anything.
    if (input.size() <= Money::MAX_TEXT_LENGTH) {
        (void)WhaTooUtility::getMoneyText(std::string_view(input), false);
        (void)WhaTooUtility::getMoneyTextEN(std::string_view(input));
    }
    return 0;
}
