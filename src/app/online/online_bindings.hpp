#pragma once
// The online half bound for a run: the sign-in profile of the data folder (or one for this run only
// when the run keeps nothing), the game server the requests go to, the installation's secret they
// carry, and the promotion pictures' cache. Without --server or --offline the game runs its own server
// inside the process, on 127.0.0.1 with its database in the data folder, so every online flow works
// on a machine with nothing else installed.

#include "app/online/online_options.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

class Engine;
class LocalProfileServices;
namespace server {
class EmbeddedServer;
}

class OnlineBindings {
public:
    // `dataDir` empty: nothing is kept (a profile for this run only, the game's server in memory).
    OnlineBindings(Engine& engine, const std::filesystem::path& dataDir, const OnlineOptions& options);
    ~OnlineBindings();
    OnlineBindings(const OnlineBindings&) = delete;
    OnlineBindings& operator=(const OnlineBindings&) = delete;

    // Empty when ready; otherwise why the run cannot start.
    const std::string& error() const { return error_; }

    // The API base the run talks to ("" offline).
    std::string apiBase() const;

    // The file of the game's own server's database inside a data folder.
    static constexpr const char* SERVER_DATABASE = "server.db";
    // The promotion pictures' cache inside a data folder.
    static constexpr const char* PICTURE_FOLDER = "gcross";

private:
    void startOwnServer(const std::filesystem::path& dataDir, const OnlineOptions& options);

    std::unique_ptr<LocalProfileServices> signIn_;
    std::unique_ptr<server::EmbeddedServer> server_;
    std::filesystem::path scratch_;  // the run's own folder for a server that keeps nothing
    std::string error_;
};

}  // namespace velmora
