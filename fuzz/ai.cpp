// The tool's ai situation: any text is either sampled or refused with a UsageError; nothing else may
// escape. The samples are capped so that a large "n" does not slow the search down.
#include <nlohmann/json.hpp>

#include "command.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    std::string result;
    try {
        result = tool::aiResult(fuzz::text(data, size), std::nullopt, 3);
    } catch (const tool::UsageError&) {
        return 0;
    }
    long total = 0;
    const auto counts = nlohmann::json::parse(result);
    for (const auto& [kind, count] : counts.items())
        if (count.is_number()) total += count.get<long>();  // beside the counts: the reason
    if (!counts.contains("reason")) fuzz::broken("a decision has its reason", result);
    if (total < 1 || total > 3) fuzz::broken("every sample is one decision", result);
    return 0;
}
