/*
 * Sets up the online services for one run and takes them down at its end. The constructor first
 * obtains a profile and registers sign-in with it, then binds the lobby, and last settles the API
 * base: none, the given server, or the one started by startOwnServer. A failed step stores its
 * text in error_ and returns early, so error() has to be checked before going on. ServerClient,
 * GCross and the registered game services hold state outside this object, which the destructor
 * resets.
 */
#include "app/online/online_bindings.hpp"

#include "app/online/deep_link_inbox.hpp"
#include "app/online/local_profile.hpp"
#include "data/game_data.hpp"
#include "data/store_utility.hpp"
#include "engine/log.hpp"
#include "services/game_services.hpp"
#include "services/gcross.hpp"
#include "services/online_lobby.hpp"
#include "services/server_client.hpp"

#if VELMORA_EMBEDDED_SERVER
#include "embedded_server.hpp"
#else
// Built without the server library (the browser build): the member that would hold it stays empty.
namespace velmora::server {
// unique_ptr needs a complete type where it destroys its object, so even an empty class lets the
// destructor compile.
class EmbeddedServer {};
}  // namespace velmora::server
#endif

#include <cstdlib>
#include <system_error>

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
    // Has to come before the next line, which moves the profile and its secret away.
    ServerClient::setSecret(profile.secret);
    signIn_ = std::make_unique<LocalProfileServices>(engine, std::move(profile), options.signinFail);
    setGameServices(signIn_.get());

    GCross::Instance().setPictureFolder(dataDir.empty() ? std::filesystem::path() : dataDir / PICTURE_FOLDER);
    bindOnlineLobby();
    if (!dataDir.empty()) watchDeepLinkInbox(engine, dataDir);

    if (options.offline) {
        ServerClient::setApiBase("");
    } else if (!options.server.empty()) {
        ServerClient::setApiBase(options.server);
    } else {
        // A saved address that yields no base, or an empty one, leaves the base set here in place.
        startOwnServer(dataDir, options);
        if (!error_.empty()) return;
        // A server chosen in the options takes the place of the game's own (which keeps running, so
        // that clearing the address goes back to it at once).
        if (auto saved = StoreUtility::jsonDataLoad<GameData::SetUp>(GameData::SET_UP))
            if (auto base = apiBaseFromAddress(saved->server_url); base && !base->empty())
                ServerClient::setApiBase(*base);
    }
    logInfo("game server: {}",
            ServerClient::apiBase().empty() ? std::string("none (offline)") : ServerClient::apiBase());
}

// Also runs after a constructor that returned early, so server_ may be null. The sign-in object is
// unregistered here, before the member that owns it is destroyed.
OnlineBindings::~OnlineBindings() {
    unbindOnlineLobby();
    setGameServices(nullptr);
    ServerClient::reset();
    resetSignIn();
    GCross::Instance().setPictureFolder({});
#if VELMORA_EMBEDDED_SERVER
    if (server_) server_->stop();
    server_.reset();
#endif
    // The server goes first because its database lies in this folder. scratch_ is empty when a
    // data folder was given, so that folder is not removed.
    if (!scratch_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch_, ec);
    }
}

std::string OnlineBindings::apiBase() const { return ServerClient::apiBase(); }

void OnlineBindings::startOwnServer(const std::filesystem::path& dataDir, const OnlineOptions& options) {
#if VELMORA_EMBEDDED_SERVER
    std::filesystem::path folder = dataDir;
    if (folder.empty()) {
        // A run that keeps nothing gets a server that keeps nothing: a folder of its own, removed at the end.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-run-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error_ = "cannot make a folder for the game's own server";
            return;
        }
        // mkdtemp has replaced the X's in place, so pattern now holds the real name. Storing it
        // before the start lets the destructor remove the folder even if the server fails.
        scratch_ = folder = pattern;
    }
    server::EmbeddedOptions eo;
    eo.sqlitePath = (folder / SERVER_DATABASE).string();
    eo.configPath = options.serverConfig.string();
    try {
        server_ = server::EmbeddedServer::start(eo);
    } catch (const std::exception& e) {
        error_ = std::string("the game's own server could not start: ") + e.what();
        return;
    }
    ServerClient::setBuiltInBase(server_->baseUrl());
    ServerClient::setApiBase(server_->baseUrl());
#else
    (void)dataDir;
    (void)options;
    ServerClient::setApiBase("");
#endif
}

}  // namespace velmora
