/*
 * Reads the online command-line options one at a time and checks their combination separately.
 * consumeOnlineOption returns how many arguments it used, 1 for a bare flag, 2 for an option with
 * a value and 0 for one it does not know, so the caller can advance by that number. Bad input is
 * reported by throwing OnlineOptionError. validateOnlineOptions belongs after the last argument,
 * since a conflict may come from options in either order.
 */
#include "app/online/online_options.hpp"

namespace velmora {

int consumeOnlineOption(const std::vector<std::string_view>& args, std::size_t i, OnlineOptions& o) {
    const std::string_view a = args[i];
    // Throws when the next argument is missing or empty, so the callers below always get some
    // text.
    auto value = [&](const char* what) -> std::string {
        if (i + 1 >= args.size() || args[i + 1].empty()) throw OnlineOptionError(std::string(a) + " takes " + what);
        return std::string(args[i + 1]);
    };
    if (a == "--offline") {
        o.offline = true;
        return 1;
    }
    if (a == "--server") {
        std::string url = value("the server's API base, http://HOST:PORT/api/");
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            throw OnlineOptionError("--server takes an http:// or https:// address");
        if (url.find_first_of(" \t\r\n") != std::string::npos)
            throw OnlineOptionError("--server: no spaces in the address");
        if (url.back() != '/') url += '/';
        o.server = url;
        return 2;
    }
    if (a == "--server-config") {
        o.serverConfig = value("a file");
        return 2;
    }
    if (a == "--signin") {
        std::string v = value("fail");
        if (v != "fail") throw OnlineOptionError("--signin takes fail");
        o.signinFail = true;
        return 2;
    }
    return 0;
}

void validateOnlineOptions(const OnlineOptions& o) {
    if (o.offline && !o.server.empty()) throw OnlineOptionError("--offline and --server: choose one");
    if (!o.serverConfig.empty() && (o.offline || !o.server.empty()))
        throw OnlineOptionError("--server-config is for the game's own server (without --server or --offline)");
}

std::string onlineUsageText() {
    return "  --server URL           talk to a running velmora-server at this API base\n"
           "                         (default: the game runs its own server on 127.0.0.1)\n"
           "  --server-config FILE   configuration of the game's own server (versions, promotion)\n"
           "  --offline              play without any server\n"
           "  --signin fail          every sign-in of this run fails\n";
}

}  // namespace velmora
