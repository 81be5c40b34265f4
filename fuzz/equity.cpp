// The tool's equity situation: any text is either answered or refused with a UsageError; nothing
// else may escape, and an answer's shares lie in 0..1 and sum to at most 1. The samples and the
// exact count are capped so that one input stays quick.
#include <nlohmann/json.hpp>

#include "command.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    std::string result;
    try {
        result = tool::equityResult(fuzz::text(data, size), 50, 20'000);
    } catch (const tool::UsageError&) {
        return 0;
    }
    const auto answer = nlohmann::json::parse(result);
    double total = 0;
    for (const auto& e : answer["equity"]) {
        const double share = e.get<double>();
        if (share < 0 || share > 1) fuzz::broken("a share lies in 0..1", result);
        total += share;
    }
    if (total > 1.00001) fuzz::broken("the shares sum to at most the pot", result);
    return 0;
}
