#pragma once
// Sub-commands of velmora-tool register themselves here; main() dispatches on the first argument.
// A command returns the process exit status: 0 on success, 2 on bad input (after printing one error
// line to standard error and nothing on standard output).
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money.hpp"

namespace velmora::tool {

using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct CommandInfo {
    std::string usage;
    CommandFn run;
};

std::map<std::string, CommandInfo>& commands();

struct RegisterCommand {
    RegisterCommand(const std::string& name, std::string usage, CommandFn fn) {
        commands()[name] = CommandInfo{std::move(usage), std::move(fn)};
    }
};

// Thrown by a command on bad input; main() prints "velmora-tool: <message>" as one line (control
// characters become spaces, a long message is cut) and exits with status 2.
struct UsageError {
    std::string message;
};

// `text` made fit for an error line: control characters become spaces and anything past `most`
// characters is cut ("..."), so that echoing bad input never spreads over several lines.
std::string oneLine(std::string_view text, std::size_t most = 200);

// A whole number on the command line: plain decimal digits (a leading '-' only when lo < 0) from lo
// to hi. Spaces, '+', fractions and anything else are a UsageError naming `what`.
std::int64_t wholeNumber(std::string_view text, std::int64_t lo, std::int64_t hi, const std::string& what);

// An amount of money in JSON input: decimal text, or a JSON integer when `numbersToo`; never
// negative, never longer than Money::MAX_TEXT_LENGTH characters. Anything else is a UsageError
// naming `what`.
Money amountOf(const nlohmann::json& value, const std::string& what, bool numbersToo);

// The commands that read JSON, from the text they read to the text they print (one JSON object);
// bad input is a UsageError. `ai` samples the decision `samples` times (10000 when not given, the
// situation's "n" when it has one), but never more than `mostSamples`.
std::string showdownResult(const std::string& input);
std::string aiResult(const std::string& input, std::optional<int> samples, int mostSamples = 100'000'000);
// `equity`: each known hand's share of the pot (exact when cheap, sampled otherwise); at most
// `mostSamples` samples and an exact count of at most `exactLimit` evaluations.
std::string equityResult(const std::string& input, std::int64_t mostSamples = 100'000'000,
                         std::int64_t exactLimit = 20'000'000);

}  // namespace velmora::tool
