// The tool's showdown input: any text is either settled or refused with a UsageError; nothing else
// may escape, and a settled pot pays out what was bet, less at most the odd units of split pots
// (below the number of winners of each pot).
#include <nlohmann/json.hpp>

#include "command.hpp"
#include "core/money.hpp"
#include "data/tables/debug_log.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    setDebugLogSink([](std::string_view) {});
    const std::string input = fuzz::text(data, size);
    std::string result;
    try {
        result = tool::showdownResult(input);
    } catch (const tool::UsageError&) {
        return 0;
    }
    // Every amount bet (totals and antes) is paid back out to someone.
    const auto in = nlohmann::json::parse(input);
    const auto out = nlohmann::json::parse(result);
    Money bet;
    const Money ante = in.contains("ante") ? *Money::parse(in["ante"].get<std::string>()) : Money(0);
    for (const auto& s : in["seats"]) bet += *Money::parse(s["total"].get<std::string>()) + ante;
    Money paid;
    for (const auto& p : out["payout"]) {
        const auto m = Money::parse(p.get<std::string>());
        if (!m || m->sign() < 0) fuzz::broken("a payout is a non-negative amount", result);
        paid += *m;
    }
    const Money kept = bet - paid;
    const std::size_t winners = out["winners"].size();
    if (kept < Money(0) || kept >= Money(7 * 7) || (kept > Money(0) && winners < 2))
        fuzz::broken("the payout is what was bet, less the odd units of split pots", result);
    return 0;
}
