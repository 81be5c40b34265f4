#pragma once
// The online half's command-line options: which game server the run talks to, and how sign-in behaves.
//
//   --server URL          the API base of a running velmora-server ("http://host:port/api/")
//   --offline             no server at all: every request fails at once (the no-network paths)
//   --server-config FILE  the configuration of the server the game runs itself (versions, promotion)
//   --signin fail         every sign-in of this run fails
//
// Without --server or --offline the game runs the reference server in its own process on 127.0.0.1.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct OnlineOptions {
    std::string server;
    bool offline = false;
    std::filesystem::path serverConfig;
    bool signinFail = false;
};

struct OnlineOptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the online option at args[i]; returns how many arguments it used (0: not an online option).
// Throws OnlineOptionError for a bad value.
int consumeOnlineOption(const std::vector<std::string_view>& args, std::size_t i, OnlineOptions& o);
// Checks the options together (throws OnlineOptionError).
void validateOnlineOptions(const OnlineOptions& o);
// The lines of --help.
std::string onlineUsageText();

}  // namespace velmora
