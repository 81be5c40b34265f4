#pragma once
// The one way the game talks to its server: sendData posts a JSON text to an endpoint and hands the
// outcome to a callback as two texts, ("success", body) when the server answered with a success
// status, else ("error", the error text). An error status is never parsed. Nothing is retried or
// queued; the callback runs exactly once, on the frame loop's thread, unless the sequence is stopped
// first.
//
// sendData returns a sequence: start it on the object that waits for the answer
// (`panel.startTask(sendData(...))`). When that object is hidden or destroyed before the answer, the
// request is cancelled and the callback never runs, so a late reply never reaches a closed panel.
//
// Every exchange is written to the run log as a "net" event: "endpoint" (the path under the API base),
// "status" (when the server answered), "code" (the reply's result code) or "error", and "ms" (how long
// it took). The installation's secret goes out as "Authorization: Bearer SECRET" and is never logged.

#include "engine/task.hpp"
#include "protocol/packets.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The endpoints, as paths under the API base (the protocol's, shared with the server). Product
// endpoints sit in the "velmora/" folder.
struct ServerEndpoint {
    static constexpr std::string_view GAME_LIST_REQUEST_URL = protocol::path::GAME_LIST;
    static constexpr std::string_view VERSION_CHECK_REQUEST_URL = protocol::path::VERSION_CHECK;
    static constexpr std::string_view RECOMMEND_REQUEST_URL = "recommend.php";
    static constexpr std::string_view RECOMMEND_REWARD_REQUEST_URL = protocol::path::RECOMMEND_REWARD;
    static constexpr std::string_view RECOMMEND_INPUT_REQUEST_URL = protocol::path::RECOMMEND_INPUT;
    static constexpr std::string_view MEMBER_REQUEST_URL = protocol::path::MEMBER;
    static constexpr std::string_view RANK_INPUT_REQUEST_URL = protocol::path::RANK_INPUT;
    static constexpr std::string_view RANKING_VIEW_REQUEST_URL = protocol::path::RANKING_VIEW;
    static constexpr std::string_view GAME_DATA_SAVE_CHECK_REQUEST_URL = protocol::path::GAME_DATA_SAVE_CHECK;
    static constexpr std::string_view GAME_DATA_SAVE_REQUEST_URL = protocol::path::GAME_DATA_SAVE;
    static constexpr std::string_view GAME_DATA_LOAD_REQUEST_URL = protocol::path::GAME_DATA_LOAD;
};

using ResponseCallback = std::function<void(const std::string& result, const std::string& responseData)>;

class ServerClient {
public:
    // The API base, ending in "/" ("http://127.0.0.1:8080/api/"). Empty: the game is offline and every
    // request fails at once with the error "offline".
    static void setApiBase(std::string base);
    static const std::string& apiBase();
    // The API base of the game's own server on this computer, when the game started one ("" else).
    // Invitations and backups kept there never leave this computer.
    static void setBuiltInBase(std::string base);
    static const std::string& builtInBase();
    // True while the requests go to the game's own server.
    static bool usesBuiltIn();
    // The server's site: the API base's scheme, host and port ("http://127.0.0.1:8080/"); "" offline.
    // Its privacy, terms and download pages live there (GameInfo::pageUrl).
    static std::string siteBase();
    // The API base's host and port ("127.0.0.1:8080"), for the player to read; "" offline.
    static std::string serverName();
    // The API base as players reach the server from elsewhere, which the server names in its version
    // reply: the base of the invitation links players share. Until the server named one (or after the
    // server changed), the API base itself. An address that is not http(s) is ignored.
    static void setPublicBase(const std::string& base);
    static const std::string& publicBase();
    // The full address of an endpoint (offline: the bare path, which is never sent).
    static std::string url(std::string_view path);
    // The installation's secret, sent with every request (empty: none is sent).
    static void setSecret(std::string secret);
    static bool hasSecret();
    // Everything back to its launch state (tests).
    static void reset();

    // For the net log: the address with the API base taken off ("velmora/ranking_input.php").
    static std::string endpointOf(const std::string& url);
};

// The API base for an address the player typed: spaces around it dropped, "http://" or "https://"
// with a host, a base path of "api/" when none is given, and a final "/"
// ("http://host:8080" → "http://host:8080/api/"). An empty text gives "" (the game's own server);
// anything else, none.
std::optional<std::string> apiBaseFromAddress(std::string typed);

// Posts `json` to `url`; see the top of this file.
Task sendData(std::string url, std::string json, ResponseCallback callback_response);

// Fetches a picture or file (GET); `done(ok, bytes or error text)`. Started on its owner like sendData.
Task fetchBytes(std::string url, std::function<void(bool ok, const std::string& data)> done);

}  // namespace velmora
