// velmora-tool eval CARD... : the hand class and the evaluated cards, leading cards first.
#include <iostream>
#include <string>

#include "card_text.hpp"
#include "command.hpp"
#include "core/jokbo.hpp"

namespace velmora::tool {
namespace {

int runEval(const std::vector<std::string>& args) {
    // The count is checked before any text is parsed, so a wrong number of arguments is reported
    // first, even when some of them aren't cards.
    if (args.size() < 2 || args.size() > 7) {
        throw UsageError{"eval takes 2 to 7 cards, got " + std::to_string(args.size())};
    }
    const std::vector<Card> cards = parseDistinctCards(args);
    const JokboCardValue value = JokBo::evaluate(cards);
    // The class name starts the line, and each card then adds its own leading space, so the output
    // has no trailing blank.
    std::string line(toString(value.jokBo));
    for (const Card& c : value.jokBoCardList) {
        line += ' ';
        line += cardText(c);
    }
    std::cout << line << '\n';
    return 0;
}

// Constructing this namespace-scope object hands runEval to the registry.
const RegisterCommand registerEval("eval", "eval CARD...        rank 2 to 7 cards, e.g. eval As 2d 3c 4h 5s", runEval);

}  // namespace
}  // namespace velmora::tool
