#pragma once
// What the server answers where the game leaves it to the server: the promoted games, the version
// and promotion switches, the referral rewards and the computer players seeded into the ranking.
// Read from a JSON file; every key is optional and falls back to the built-in default.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora::server {

struct PromotedGame {
    std::string package_name;
    std::string game_title;
    int cache_clear = 1;
    std::string game_icon_uri;  // without a scheme: relative to the server's own address
    std::string game_banner_uri;
    std::string game_download_uri;
    int reward = 0;
    int new_best = 0;  // 0 no badge, 1 first badge, 2 second badge
};

struct VersionInfo {
    int main_version = 22;
    int sub_version = 22;
    int ad_viewable = 1;  // 0 nothing, 1 the house advertisement, 2 the promotion panel
    int gcross_viewable = 1;
    std::string banner_uri;
    std::string ad_package_name;
    std::string ad_title;
    std::string download_uri;
    int view_adult_mode = 0;
    int view_adult_mode_open_version = 0;
};

struct ReferralRules {
    std::string newcomer_money = "500000000";  // paid to the newcomer in the registration reply
    std::string inviter_money = "1000000000";  // left for the inviter, per newcomer
    int item = 0;
    int window_days = 7;  // registration allowed up to this long after the newcomer's first member report
};

struct ComputerPlayers {
    int count = 300;
    std::string min_money = "100000";               // the lowest room's entry
    std::string max_money = "1000000000000000000";  // well into the VIP room
    std::uint64_t seed = 20261224;
};

struct ServerConfig {
    std::vector<PromotedGame> games;
    std::string log_page_url;
    VersionInfo version;
    ReferralRules referral;
    ComputerPlayers computers;
    std::string pictures_dir;  // served under BASE/pictures/; empty = the generated promotion pictures
    // The API's address as players reach it from outside ("https://play.example.com/api/"), from which
    // the game builds the invitation links players share; empty = the address each request came to.
    std::string public_address;

    static ServerConfig builtIn();
    // Throws std::runtime_error naming the file and what is wrong.
    static ServerConfig fromFile(const std::string& path);
    static ServerConfig fromJson(const nlohmann::json& doc);  // throws std::runtime_error
};

}  // namespace velmora::server
