// velmora-tool money AMOUNT [--lang ko|en] [--color] : an amount as the game shows it.
#include <iostream>
#include <optional>
#include <string>

#include "command.hpp"
#include "core/language.hpp"
#include "core/money.hpp"
#include "core/whatoo_utility.hpp"

namespace velmora::tool {
namespace {

int runMoney(const std::vector<std::string>& args) {
    // Stays empty until an amount is seen, which lets the loop refuse a second one and the check
    // after it refuse none.
    std::optional<std::string> amount;
    std::string lang = "ko";
    bool color = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--color") {
            color = true;
        } else if (a == "--lang") {
            // Checked before ++i, so a trailing --lang ends in a usage error instead of a read
            // past the last argument.
            if (i + 1 >= args.size()) throw UsageError{"--lang needs ko or en"};
            lang = args[++i];
            if (lang != "ko" && lang != "en") throw UsageError{"unknown language '" + lang + "' (ko or en)"};
        } else if (a.rfind("--", 0) == 0) {
            throw UsageError{"unknown option '" + a + "'"};
        } else if (amount) {
            throw UsageError{"money takes one amount"};
        } else {
            amount = a;
        }
    }
    if (!amount) throw UsageError{"money needs an AMOUNT (decimal digits)"};
    const Money::Parsed parsed = Money::parseChecked(*amount);
    // This must come before the sign test, which dereferences the parsed value.
    if (!parsed.money) throw UsageError{"the amount is " + parsed.error + ": '" + oneLine(*amount, 40) + "'"};
    if (parsed.money->sign() < 0) throw UsageError{"the amount must be 0 or more, got '" + oneLine(*amount, 40) + "'"};
    const std::optional<Money> money = parsed.money;

    const BuiltinTextSource language(lang, lang == "ko");
    std::string text;
    if (color) {
        text = WhaTooUtility::getMoneyText(*money, true);
    } else {
        // The text source applies only until this block closes, so the text is built inside it,
        // while language and text are declared outside because language must outlive the scope and
        // text is printed after it.
        ScopedTextSource scoped(language);
        text = WhaTooUtility::getMoneyTextBase(*money);
    }
    std::cout << text << '\n';
    return 0;
}

const RegisterCommand registerMoney("money", "money AMOUNT [--lang ko|en] [--color]   money text of an amount",
                                    runMoney);

}  // namespace
}  // namespace velmora::tool
