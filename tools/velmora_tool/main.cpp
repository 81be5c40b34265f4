/*
 * Looks up the first argument in the command table, runs that command with the remaining arguments
 * and returns its status. Failures, whether a missing or unknown command or an exception from a
 * running one, go through one helper that prints a line and gives 2.
 */
#include <iostream>

#include "command.hpp"

int main(int argc, char** argv) {
    using namespace velmora::tool;
    std::string names;
    for (const auto& [name, info] : commands()) names += (names.empty() ? "" : ", ") + name;
    // Every error is one line on standard error and status 2; the usage is asked for with --help.
    auto fail = [](const std::string& message) {
        std::cerr << "velmora-tool: " << oneLine(message, 400) << "\n";
        return 2;
    };
    if (argc < 2) return fail("a command is needed (" + names + "); --help lists their arguments");
    const std::string command = argv[1];
    if (command == "--help" || command == "help") {
        std::cout << "usage: velmora-tool COMMAND [ARGS]\n";
        for (const auto& [name, info] : commands()) std::cout << "  " << info.usage << "\n";
        return 0;
    }
    auto it = commands().find(command);
    if (it == commands().end()) return fail("unknown command '" + oneLine(command, 40) + "' (" + names + ")");
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        return it->second.run(args);
    } catch (const UsageError& e) {
        return fail(e.message);
    } catch (const std::exception& e) {
        return fail(std::string("the input could not be handled: ") + e.what());
    }
}
