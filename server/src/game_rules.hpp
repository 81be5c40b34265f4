#pragma once
// The server's rules, all in one place: what each endpoint answers, with which result code, and
// what it stores. Everything here runs after the request was read and its secret hashed; nothing
// here knows HTTP.
#include <cstdint>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "config.hpp"
#include "packets.hpp"
#include "storage.hpp"

namespace velmora::server {

struct Reply {
    int httpStatus = 200;
    std::string code;             // "result_code"
    std::string msg;              // "result_msg"
    nlohmann::ordered_json data;  // "result_data"; null = absent
    bool withLogPage = false;     // the game list also carries "log_page_url"
    std::string logPage;

    std::string body() const;
};

// Where the request arrived, to turn the configuration's relative picture addresses into full ones.
struct Origin {
    std::string root;      // "http://host:port"
    std::string basePath;  // "/api/"
};

class GameRules {
public:
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch

    GameRules(Storage& storage, ServerConfig config, Clock clock);

    Reply handle(Endpoint endpoint, const Packet& packet, const std::string& secretHash, const Origin& origin);

    // Seeds the computer players on the first start of an empty database.
    void seedComputerPlayers();
    // The seeded population, drawn from the configuration's seed (the same every time).
    static std::vector<ComputerPlayer> computerPlayers(const ComputerPlayers& rules);

    static constexpr int RANKING_VIEW_SIZE = 100;
    static constexpr const char* COMPUTER_ID_PREFIX = "computer:";

    const ServerConfig& config() const { return config_; }

private:
    Reply gameList(const Origin& origin) const;
    Reply versionCheck(const Origin& origin) const;
    Reply member(const Packet& p, const std::string& secretHash);
    Reply rankInput(const Packet& p, const std::string& secretHash);
    Reply rankingView(const Packet& p, const std::string& secretHash);
    Reply recommendReward(const Packet& p, const std::string& secretHash);
    Reply recommendInput(const Packet& p, const std::string& secretHash);
    Reply saveBackup(const Packet& p, const std::string& secretHash, bool overwrite);
    Reply loadBackup(const Packet& p, const std::string& secretHash);

    Storage& storage_;
    ServerConfig config_;
    Clock clock_;
};

// A full address for a configured one: kept when it has a scheme, else placed under the server.
std::string resolveAddress(const std::string& address, const Origin& origin);

}  // namespace velmora::server
