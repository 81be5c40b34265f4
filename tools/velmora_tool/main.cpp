#include <iostream>

#include "command.hpp"

namespace velmora::tool {
std::map<std::string, CommandInfo>& commands() {
    static std::map<std::string, CommandInfo> table;
    return table;
}
}  // namespace velmora::tool

int main(int argc, char** argv) {
    using namespace velmora::tool;
    auto usage = [] {
        std::cerr << "usage: velmora-tool COMMAND [ARGS]\n";
        for (const auto& [name, info] : commands()) std::cerr << "  " << info.usage << "\n";
    };
    if (argc < 2) {
        usage();
        return 2;
    }
    auto it = commands().find(argv[1]);
    if (it == commands().end()) {
        std::cerr << "velmora-tool: unknown command '" << argv[1] << "'\n";
        usage();
        return 2;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        return it->second.run(args);
    } catch (const UsageError& e) {
        std::cerr << "velmora-tool: " << e.message << "\n";
        return 2;
    }
}
