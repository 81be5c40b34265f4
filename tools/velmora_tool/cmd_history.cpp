// velmora-tool history FILE [--hand N] [--lang ko|en] [--replay] : the hands of a hand log as text.
//
// Every whole hand of FILE (a hand log or a file of the game's hand history), oldest first, in the
// layout of hand-history files; --hand N only the hand whose number in its visit is N (the last
// such hand when several visits are in the file). --replay plays each hand again through the rules
// instead and prints one line per hand: "hand N: ok" or what differed from the log; the exit status
// is then 1 when any hand differed.
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "command.hpp"
#include "history/hand_record.hpp"
#include "history/hand_replay.hpp"
#include "history/hand_text.hpp"

namespace velmora::tool {
namespace {

int runHistory(const std::vector<std::string>& args) {
    std::optional<std::string> file;
    std::optional<long long> hand;
    std::string lang = "en";
    bool replay = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--hand") {
            if (i + 1 >= args.size()) throw UsageError{"--hand needs a number"};
            hand = wholeNumber(args[++i], 1, 1'000'000'000, "--hand");
        } else if (a == "--lang") {
            if (i + 1 >= args.size()) throw UsageError{"--lang needs ko or en"};
            lang = args[++i];
            if (lang != "ko" && lang != "en")
                throw UsageError{"unknown language '" + oneLine(lang, 20) + "' (ko or en)"};
        } else if (a == "--replay") {
            replay = true;
        } else if (a.rfind("--", 0) == 0) {
            throw UsageError{"unknown option '" + oneLine(a, 40) + "'"};
        } else if (file) {
            throw UsageError{"history takes one FILE"};
        } else {
            file = a;
        }
    }
    if (!file) throw UsageError{"history needs a FILE (a hand log)"};
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw UsageError{"cannot read '" + oneLine(*file, 100) + "'"};
    std::vector<HandRecord> hands = readHandRecords(in);
    if (hand) {
        std::optional<HandRecord> found;
        for (HandRecord& h : hands)
            if (h.hand == *hand) found = std::move(h);
        if (!found) throw UsageError{"the file has no whole hand " + std::to_string(*hand)};
        hands = {std::move(*found)};
    }
    if (replay) {
        int differed = 0;
        for (const HandRecord& h : hands) {
            const ReplayOutcome outcome = replayHand(h);
            std::cout << (outcome.ok() ? "hand " + std::to_string(h.hand) + ": ok" : outcome.error) << '\n';
            differed += outcome.ok() ? 0 : 1;
        }
        std::cout << hands.size() - static_cast<std::size_t>(differed) << " replayed as logged, " << differed
                  << " differed\n";
        return differed == 0 ? 0 : 1;
    }
    for (std::size_t i = 0; i < hands.size(); ++i) {
        if (i) std::cout << '\n';
        std::cout << handAsText(hands[i], lang);
    }
    return 0;
}

const RegisterCommand registerHistory(
    "history", "history FILE [--hand N] [--lang ko|en] [--replay]   the hands of a hand log as text", runHistory);

}  // namespace
}  // namespace velmora::tool
