#include "app/online/online_bindings.hpp"

#include "app/online/local_profile.hpp"
#include "engine/log.hpp"
#include "services/game_services.hpp"
#include "services/server_client.hpp"

namespace velmora {

OnlineBindings::OnlineBindings(Engine& engine, const std::filesystem::path& dataDir, const OnlineOptions& options) {
    LocalProfile profile;
    if (dataDir.empty()) {
        profile = makeProfile();
    } else {
        auto loaded = loadOrCreateProfile(dataDir);
        if (auto* err = std::get_if<std::string>(&loaded)) {
            error_ = *err;
            return;
        }
        profile = std::get<LocalProfile>(std::move(loaded));
    }
    ServerClient::setSecret(profile.secret);
    signIn_ = std::make_unique<LocalProfileServices>(engine, std::move(profile), options.signinFail);
    setGameServices(signIn_.get());

    if (options.offline) {
        ServerClient::setApiBase("");
    } else if (!options.server.empty()) {
        ServerClient::setApiBase(options.server);
    } else {
        // Until the game carries its own server, a run without --server plays offline.
        ServerClient::setApiBase("");
    }
    logInfo("game server: {}", ServerClient::apiBase().empty() ? std::string("none (offline)") : ServerClient::apiBase());
}

OnlineBindings::~OnlineBindings() {
    setGameServices(nullptr);
    ServerClient::reset();
    resetSignIn();
}

}  // namespace velmora
