/*
 * Builds the ServerConfig that GameRules answers from. The data flows one way: builtIn fills in
 * the defaults, fromJson lays a parsed document over them, and fromFile reads and parses a file
 * and hands the result to fromJson. Bad input ends in a std::runtime_error that names the
 * offending key, to which fromFile adds the path, so a half-read configuration is never returned.
 */
#include "config.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/json_read.hpp"
#include "money_text.hpp"

namespace velmora::server {
namespace {

// Leaves the target untouched when the key is missing or null, so whatever the caller put there
// beforehand is the default.
template <class T>
void take(const nlohmann::json& obj, const char* key, T& target) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    try {
        target = it->get<T>();
    } catch (const nlohmann::json::exception&) {
        // Turns the JSON library's exception into the error type callers expect, with the key's
        // name in it.
        throw std::runtime_error(std::string("\"") + key + "\" has the wrong type");
    }
}

// Money travels as text, so a bare JSON number such as 500000 is refused as the wrong type. The
// digit check runs on the target even when the key is absent, so defaults must pass it too.
void takeMoney(const nlohmann::json& obj, const char* key, std::string& target) {
    take(obj, key, target);
    if (!isDecimalDigits(target)) throw std::runtime_error(std::string("\"") + key + "\" must be a decimal text");
}

}  // namespace

ServerConfig ServerConfig::builtIn() {
    ServerConfig c;
    PromotedGame self;
    self.package_name = "kr.co.quarvel.velmora";
    self.game_title = "Velmora Hold'em";
    self.cache_clear = 1;
    self.game_icon_uri = "pictures/icon_velmora.png";
    self.game_banner_uri = "pictures/banner_velmora.png";
    self.game_download_uri = "market://details?id=kr.co.quarvel.velmora";
    self.new_best = 1;
    c.games.push_back(self);
    // Copied once the first entry is complete, so fields not overwritten below, such as
    // cache_clear, carry over.
    PromotedGame vip = self;
    vip.package_name = "kr.co.quarvel.velmora.vip";
    vip.game_title = "Velmora Hold'em VIP";
    vip.game_icon_uri = "pictures/icon_velmora_vip.png";
    vip.game_banner_uri = "pictures/banner_velmora_vip.png";
    vip.new_best = 2;
    c.games.push_back(vip);
    c.version.banner_uri = "pictures/house_ad_velmora.png";
    c.version.ad_package_name = self.package_name;
    c.version.ad_title = self.game_title;
    c.version.download_uri = self.game_download_uri;
    return c;
}

ServerConfig ServerConfig::fromJson(const nlohmann::json& doc) {
    if (!doc.is_object()) throw std::runtime_error("the configuration is not a JSON object");
    ServerConfig c = builtIn();
    if (auto it = doc.find("games"); it != doc.end()) {
        if (!it->is_array()) throw std::runtime_error("\"games\" must be an array");
        // A given list replaces the built-in games instead of adding to them; an empty array
        // leaves none. Entries start from PromotedGame's own defaults. Unlike a null inside take,
        // a null here is refused.
        c.games.clear();
        for (const auto& g : *it) {
            if (!g.is_object()) throw std::runtime_error("each entry of \"games\" must be an object");
            PromotedGame p;
            take(g, "package_name", p.package_name);
            take(g, "game_title", p.game_title);
            take(g, "cache_clear", p.cache_clear);
            take(g, "game_icon_uri", p.game_icon_uri);
            take(g, "game_banner_uri", p.game_banner_uri);
            take(g, "game_download_uri", p.game_download_uri);
            take(g, "reward", p.reward);
            take(g, "new_best", p.new_best);
            c.games.push_back(p);
        }
    }
    take(doc, "log_page_url", c.log_page_url);
    if (auto it = doc.find("version"); it != doc.end()) {
        if (!it->is_object()) throw std::runtime_error("\"version\" must be an object");
        // Merged key by key: a document that sets only "ad_viewable" keeps the built-in title and
        // banner.
        VersionInfo& v = c.version;
        take(*it, "main_version", v.main_version);
        take(*it, "sub_version", v.sub_version);
        take(*it, "ad_viewable", v.ad_viewable);
        take(*it, "gcross_viewable", v.gcross_viewable);
        take(*it, "banner_uri", v.banner_uri);
        take(*it, "ad_package_name", v.ad_package_name);
        take(*it, "ad_title", v.ad_title);
        take(*it, "download_uri", v.download_uri);
        take(*it, "view_adult_mode", v.view_adult_mode);
        take(*it, "view_adult_mode_open_version", v.view_adult_mode_open_version);
    }
    if (auto it = doc.find("referral"); it != doc.end()) {
        if (!it->is_object()) throw std::runtime_error("\"referral\" must be an object");
        takeMoney(*it, "newcomer_money", c.referral.newcomer_money);
        takeMoney(*it, "inviter_money", c.referral.inviter_money);
        take(*it, "item", c.referral.item);
        take(*it, "window_days", c.referral.window_days);
        // Zero is accepted. The rules turn days into seconds, 7 becoming 604800.
        if (c.referral.window_days < 0) throw std::runtime_error("\"window_days\" must not be negative");
    }
    if (auto it = doc.find("computer_players"); it != doc.end()) {
        if (!it->is_object()) throw std::runtime_error("\"computer_players\" must be an object");
        take(*it, "count", c.computers.count);
        takeMoney(*it, "min_money", c.computers.min_money);
        takeMoney(*it, "max_money", c.computers.max_money);
        take(*it, "seed", c.computers.seed);
        // Zero is accepted and seeds no computer players. A minimum above the maximum passes here,
        // since computerPlayers swaps the two.
        if (c.computers.count < 0) throw std::runtime_error("\"count\" must not be negative");
    }
    take(doc, "pictures_dir", c.pictures_dir);
    take(doc, "public_address", c.public_address);
    if (!c.public_address.empty()) {
        const std::string& a = c.public_address;
        if (a.rfind("http://", 0) != 0 && a.rfind("https://", 0) != 0)
            throw std::runtime_error("\"public_address\" must start with http:// or https://");
        if (a.find_first_of(" \t\r\n\"'<>") != std::string::npos)
            throw std::runtime_error("\"public_address\" must not hold spaces, quotes or angle brackets");
        // Gives the address the same shape as the request's root plus base path, which
        // versionCheck sends when this is empty: ".../api" becomes ".../api/".
        if (a.back() != '/') c.public_address += '/';
    }
    return c;
}

ServerConfig ServerConfig::fromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the configuration file " + path);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = velmora::readJson(text.str());
    // A syntax error shows up here as a discarded value, so it has to be tested before fromJson
    // sees the document.
    if (doc.is_discarded()) throw std::runtime_error("the configuration file " + path + " is not valid JSON");
    try {
        return fromJson(doc);
    } catch (const std::runtime_error& e) {
        // Only fromJson's errors pass through here; those thrown above already name the path and
        // would otherwise carry it twice.
        throw std::runtime_error("configuration file " + path + ": " + e.what());
    }
}

}  // namespace velmora::server
