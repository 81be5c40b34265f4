/*
 * Reads hands back from a hand log, either to pick one to watch or to run them through replayHand
 * and count the differences. Both entry points get their hands from handsOf, which prints the
 * reason itself when it has none to give, so they add no message of their own. runReplay can also
 * write the derived events to a new log.
 */
#include "app/replay_run.hpp"

#include <cstdio>
#include <fstream>
#include <vector>

#include "history/hand_record.hpp"
#include "history/hand_replay.hpp"
#include "table/hand_log.hpp"

namespace velmora {

namespace {
// Returns either nullopt, after printing why, or a list with at least one hand; the callers rely
// on it never being empty.
std::optional<std::vector<HandRecord>> handsOf(const std::filesystem::path& file, std::optional<long long> hand) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "velmora: --replay: cannot read '%s'\n", file.string().c_str());
        return std::nullopt;
    }
    std::vector<HandRecord> hands = readHandRecords(in);
    if (hand) {
        std::vector<HandRecord> chosen;
        // Each match replaces the one before, so a file with hand 12 twice leaves a list of one,
        // the later.
        for (HandRecord& h : hands)
            if (h.hand == *hand) chosen = {std::move(h)};  // the last visit's hand N
        hands = std::move(chosen);
    }
    if (hands.empty()) {
        if (hand)
            std::fprintf(stderr, "velmora: --replay: '%s' holds no whole hand %lld\n", file.string().c_str(), *hand);
        else
            std::fprintf(stderr, "velmora: --replay: '%s' holds no whole hand\n", file.string().c_str());
        return std::nullopt;
    }
    return hands;
}
}  // namespace

std::optional<HandRecord> replayHandToWatch(const std::filesystem::path& file, std::optional<long long> hand) {
    auto hands = handsOf(file, hand);
    if (!hands) return std::nullopt;
    return std::move(hands->back());
}

int runReplay(const std::filesystem::path& file, std::optional<long long> hand, const std::string& logPath) {
    auto read = handsOf(file, hand);
    if (!read) return 2;
    std::vector<HandRecord> hands = std::move(*read);
    HandLog log;
    if (!logPath.empty() && !log.open(logPath)) {
        std::fprintf(stderr, "velmora: --log: cannot write '%s'\n", logPath.c_str());
        return 2;
    }
    int differed = 0;
    for (const HandRecord& h : hands) {
        const ReplayOutcome outcome = replayHand(h);
        // The derived lines keep the original's clock, so that both logs line up hand by hand.
        for (const auto& line : outcome.lines) {
            nlohmann::ordered_json fields = line;
            // The event name is passed to write separately, so it is taken out of the copied
            // fields first.
            const std::string ev = fields["ev"];
            fields.erase("ev");
            log.write(h.t, ev, fields);
        }
        if (!outcome.ok()) {
            // A differing hand does not end the run; its lines are already written and the next
            // hand follows.
            ++differed;
            std::fprintf(stderr, "velmora: --replay: %s\n", outcome.error.c_str());
        }
    }
    log.close();
    std::fprintf(stdout, "%zu hands replayed, %d differed from the log\n", hands.size(), differed);
    // A log that failed outranks differing hands: the status is 2 even when differed is above 0.
    if (log.failed()) return 2;
    return differed == 0 ? 0 : 1;
}

}  // namespace velmora
