// velmora: the game.
#include "app/app.hpp"
#include "app/options.hpp"
#include "table/table_run.hpp"

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = velmora::parseOptions(args);
    if (auto* err = std::get_if<velmora::OptionsError>(&parsed)) {
        std::fprintf(stderr, "velmora: %s\n%s", err->message.c_str(), velmora::usageText().c_str());
        return 2;
    }
    const auto& options = std::get<velmora::AppOptions>(parsed);
    if (options.help) {
        std::fputs(velmora::usageText().c_str(), stdout);
        return 0;
    }
    velmora::App app(options);
    if (!app.error().empty()) {
        std::fprintf(stderr, "velmora: %s\n", app.error().c_str());
        return 1;
    }
    int status = app.run();
    int logStatus = velmora::TableRun::end();  // 1 when the hand log could not be written in full
    return status != 0 ? status : logStatus;
}
