#pragma once
// The online half bound for a run: the sign-in profile of the data folder (or one for this run only
// when the run keeps nothing), the game server the requests go to, and the installation's secret
// they carry. The game's own server runs inside the process when no other is named.

#include "app/online/online_options.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

class Engine;
class LocalProfileServices;

class OnlineBindings {
public:
    // `dataDir` empty: nothing is kept (a profile for this run only, the game's server in memory).
    OnlineBindings(Engine& engine, const std::filesystem::path& dataDir, const OnlineOptions& options);
    ~OnlineBindings();
    OnlineBindings(const OnlineBindings&) = delete;
    OnlineBindings& operator=(const OnlineBindings&) = delete;

    // Empty when ready; otherwise why the run cannot start.
    const std::string& error() const { return error_; }

private:
    std::unique_ptr<LocalProfileServices> signIn_;
    std::string error_;
};

}  // namespace velmora
