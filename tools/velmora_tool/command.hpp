#pragma once
// Sub-commands of velmora-tool register themselves here; main() dispatches on the first argument.
// A command returns the process exit status: 0 on success, 2 on bad input (after printing one error
// line to standard error and nothing on standard output).
#include <functional>
#include <map>
#include <string>
#include <vector>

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

// Thrown by a command on bad input; main() prints "velmora-tool: <message>" and exits with status 2.
struct UsageError {
    std::string message;
};

}  // namespace velmora::tool
