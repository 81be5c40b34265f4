#include "game_rules.hpp"

#include <cmath>
#include <random>

#include <boost/multiprecision/cpp_int.hpp>

#include "money_text.hpp"
#include "sha256.hpp"

namespace velmora::server {
namespace {

// Leaves httpStatus at 200, so refusals such as "403" or "301" travel as result codes inside a
// successful HTTP reply. Data left at null makes body() omit "result_data".
Reply make(std::string code, std::string msg, nlohmann::ordered_json data = nullptr) {
    Reply r;
    r.code = std::move(code);
    r.msg = std::move(msg);
    r.data = std::move(data);
    return r;
}

// Unlike a plain make("400", ...), this also sets the HTTP status to 400.
Reply badRequest(std::string msg) {
    Reply r = make("400", std::move(msg));
    r.httpStatus = 400;
    return r;
}

Reply forbidden() { return make("403", "this player id belongs to another installation"); }

nlohmann::ordered_json entryJson(const RankEntry& e) {
    auto [s0, s1] = scoreParts(e.score);
    nlohmann::ordered_json j;
    j["rank"] = std::to_string(e.rank);
    j["user_name"] = e.user_name;
    j["score0"] = s0;
    j["score1"] = s1;
    return j;
}

}  // namespace

// The ordered JSON type keeps the keys in the order they are inserted here. Only null data is
// dropped: an empty object or array is still written as {} or [].
std::string Reply::body() const {
    nlohmann::ordered_json j;
    j["result_code"] = code;
    j["result_msg"] = msg;
    if (!data.is_null()) j["result_data"] = data;
    if (withLogPage) j["log_page_url"] = logPage;
    return j.dump();
}

std::string resolveAddress(const std::string& address, const Origin& origin) {
    if (address.empty()) return address;
    // "http://…", "market://…", "mailto:…": a scheme is letters before the first ':' ahead of any '/'.
    auto colon = address.find(':');
    auto slash = address.find('/');
    // A colon after the first slash belongs to the path, so "a/b:c" still counts as relative.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return address;
    if (address.front() == '/') return origin.root + address;
    return origin.root + origin.basePath + address;
}

GameRules::GameRules(Storage& storage, ServerConfig config, Clock clock)
    : storage_(storage), config_(std::move(config)), clock_(std::move(clock)) {}

Reply GameRules::handle(Endpoint endpoint, const Packet& p, const std::string& secretHash, const Origin& origin) {
    switch (endpoint) {
        case Endpoint::GameList: return gameList(origin);
        case Endpoint::VersionCheck: return versionCheck(origin);
        case Endpoint::Member: return member(p, secretHash);
        case Endpoint::RankInput: return rankInput(p, secretHash);
        case Endpoint::RankingView: return rankingView(p, secretHash);
        case Endpoint::RecommendReward: return recommendReward(p, secretHash);
        case Endpoint::RecommendInput: return recommendInput(p, secretHash);
        case Endpoint::SaveCheck: return saveBackup(p, secretHash, false);
        case Endpoint::Save: return saveBackup(p, secretHash, true);
        case Endpoint::Load: return loadBackup(p, secretHash);
    }
    // The switch has no default, which lets the compiler warn when a new Endpoint value is not
    // handled. This line catches values outside the enum.
    return badRequest("unknown endpoint");
}

// The promoted games, every request alike.
Reply GameRules::gameList(const Origin& origin) const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& g : config_.games) {
        nlohmann::ordered_json j;
        j["package_name"] = g.package_name;
        j["game_title"] = g.game_title;
        j["cache_clear"] = g.cache_clear;
        j["game_icon_uri"] = resolveAddress(g.game_icon_uri, origin);
        j["game_banner_uri"] = resolveAddress(g.game_banner_uri, origin);
        j["game_download_uri"] = g.game_download_uri;
        j["reward"] = g.reward;
        j["new_best"] = g.new_best;
        list.push_back(std::move(j));
    }
    Reply r = make("200", "ok", std::move(list));
    r.withLogPage = true;
    r.logPage = resolveAddress(config_.log_page_url, origin);
    return r;
}

Reply GameRules::versionCheck(const Origin& origin) const {
    const VersionInfo& v = config_.version;
    nlohmann::ordered_json j;
    j["main_version"] = v.main_version;
    j["sub_version"] = v.sub_version;
    j["ad_viewable"] = v.ad_viewable;
    j["gcross_viewable"] = v.gcross_viewable;
    j["banner_uri"] = resolveAddress(v.banner_uri, origin);
    j["ad_package_name"] = v.ad_package_name;
    j["ad_title"] = v.ad_title;
    j["download_uri"] = v.download_uri;
    j["view_adult_mode"] = v.view_adult_mode;
    j["view_adult_mode_open_version"] = v.view_adult_mode_open_version;
    // The base of the links players share: never the address this one game happened to use when the
    // operator has named the public one.
    j["public_address"] = config_.public_address.empty() ? origin.root + origin.basePath : config_.public_address;
    return make("200", "ok", std::move(j));
}

// Creates or updates the member; the first report binds the installation's secret to the id.
Reply GameRules::member(const Packet& p, const std::string& secretHash) {
    const std::string& id = p.get("user_id");
    if (id.empty()) return badRequest("user_id is empty");
    // rfind() with position 0 tests only the start of the text. Ids such as "computer:0001" are
    // given out by computerPlayers(), so a client must not report itself under one.
    if (id.rfind(COMPUTER_ID_PREFIX, 0) == 0) return badRequest("this id is reserved");
    // The hash is empty when the request carried no usable bearer secret. Refusing here keeps an
    // id from being bound to an empty hash.
    if (secretHash.empty()) return forbidden();
    MemberReport m{id, p.get("user_name"), p.get("phone_model"), p.get("game_version"), p.get("store")};
    switch (storage_.reportMember(m, secretHash, clock_())) {
        case ReportResult::Created: return make("200", "member created");
        case ReportResult::Updated: return make("200", "member updated");
        case ReportResult::Denied: return forbidden();
    }
    return forbidden();
}

// Stores a member's money and answers the place with the neighbours. A score without a member
// (before sign-in) is placed but not stored.
Reply GameRules::rankInput(const Packet& p, const std::string& secretHash) {
    const std::string& id = p.get("user_id");
    RankInputResult result = storage_.rankInput(id, secretHash, scoreFromParts(p.score0, p.score1));
    if (result.access == Access::Denied) return forbidden();
    bool stored = result.access == Access::Granted;
    const RankPlace& place = result.place;
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (place.mine) j["my_rank"] = entryJson(*place.mine);
    if (place.above) j["my_rank_up"] = entryJson(*place.above);
    if (place.below) j["my_rank_down"] = entryJson(*place.below);
    return make("200", stored ? "ranked" : "placed, not stored", std::move(j));
}

Reply GameRules::rankingView(const Packet& p, const std::string& secretHash) {
    const std::string& id = p.get("user_id");
    // Only a secret that does not fit ends the request; an empty or unknown id still gets the
    // list.
    if (!id.empty() && storage_.access(id, secretHash) == Access::Denied) return forbidden();
    RankList list = storage_.topRanks(id, RANKING_VIEW_SIZE);
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    if (list.mine) j["my_rank"] = entryJson(*list.mine);
    // An explicit array makes an empty ranking go out as [] instead of null.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& e : list.top) rows.push_back(entryJson(e));
    j["rank_list"] = std::move(rows);
    return make("200", "ok", std::move(j));
}

// Pays out every reward waiting for the inviter at once: "200" with the sum, then "201".
Reply GameRules::recommendReward(const Packet& p, const std::string& secretHash) {
    const std::string& id = p.get("user_id");
    if (id.empty()) return make("201", "no reward waiting");
    Access a = storage_.access(id, secretHash);
    if (a == Access::Denied) return forbidden();
    if (a == Access::Unknown) return make("201", "no reward waiting");
    std::vector<std::string> rewards = storage_.collectRewards(id);
    if (rewards.empty()) return make("201", "no reward waiting");
    // Adding decimal texts avoids the range of a machine integer. Two waiting rewards of
    // "1000000000" go from "0" over "1000000000" to "2000000000".
    std::string sum = "0";
    for (const auto& m : rewards) sum = addDecimal(sum, m);
    nlohmann::ordered_json j;
    j["money"] = sum;
    j["item"] = config_.referral.item;
    return make("200", std::to_string(rewards.size()) + " reward(s) collected", std::move(j));
}

// A newcomer registers the inviter once, within the window after the newcomer's first member
// report; the newcomer is paid in the reply and one reward is left for the inviter.
Reply GameRules::recommendInput(const Packet& p, const std::string& secretHash) {
    const std::string& newcomer = p.get("user_id");
    const std::string& inviter = p.get("recommend_id");
    Access a = newcomer.empty() ? Access::Unknown : storage_.access(newcomer, secretHash);
    if (a != Access::Granted) return make("403", "send the member report with this installation first");
    if (inviter == newcomer) return make("302", "one cannot invite oneself");
    if (inviter.empty() || inviter.rfind(COMPUTER_ID_PREFIX, 0) == 0) return make("301", "the inviter is not a member");
    std::int64_t window = std::int64_t(config_.referral.window_days) * 24 * 3600;
    switch (storage_.registerReferral(newcomer, inviter, config_.referral.inviter_money, clock_(), window)) {
        case ReferralResult::InviterUnknown: return make("301", "the inviter is not a member");
        case ReferralResult::AlreadyRegistered: return make("401", "an inviter is already registered");
        case ReferralResult::TooLate: return make("402", "the time to register an inviter has passed");
        case ReferralResult::InvitedByNewcomer:
            return make("303", "the inviter registered this player as its inviter; players cannot invite each other");
        case ReferralResult::Registered: break;
    }
    nlohmann::ordered_json j;
    j["money"] = config_.referral.newcomer_money;
    j["item"] = config_.referral.item;
    return make("200", "inviter registered", std::move(j));
}

Reply GameRules::saveBackup(const Packet& p, const std::string& secretHash, bool overwrite) {
    const std::string& id = p.get("user_id");
    Access a = id.empty() ? Access::Unknown : storage_.access(id, secretHash);
    if (a == Access::Unknown) return make("401", "not a member");
    if (a == Access::Denied) return forbidden();
    // Membership is settled before the data is parsed. What gets stored is the canonical form
    // parseBackup() returns, not the text the client sent, and a refused backup leaves the stored
    // one alone.
    BackupResult backup = parseBackup(p.get("save_data"));
    if (!backup.canonical) return make("400", "backup refused: " + backup.error);
    if (overwrite) {
        storage_.storeBackup(id, *backup.canonical, clock_());
        return make("200", "backup stored");
    }
    // Without overwrite, the storage call itself reports an existing backup, so there is no
    // separate lookup here whose answer could be outdated by the time of the write.
    if (storage_.storeBackupIfAbsent(id, *backup.canonical, clock_()) == BackupStoreResult::Exists) {
        return make("300", "a backup exists");
    }
    return make("200", "backup stored");
}

Reply GameRules::loadBackup(const Packet& p, const std::string& secretHash) {
    const std::string& id = p.get("user_id");
    Access a = id.empty() ? Access::Unknown : storage_.access(id, secretHash);
    if (a == Access::Unknown) return make("401", "not a member");
    if (a == Access::Denied) return forbidden();
    // A restore moves the progress back to the device: the copy is taken, and a second restore of it
    // (again, or from another device) is answered "300" with the moment it was taken. The one
    // exception is the same restore sent again with its token (its answer was lost on the way): it
    // gets the same copy. The token is kept only as a digest, like the secret.
    const std::string& token = p.get("restore_token");
    BackupTake take = storage_.takeBackup(id, token.empty() ? std::string() : sha256Hex(token), clock_());
    if (take.data) return make("200", take.again ? "ok: the copy taken by this restore" : "ok", *take.data);
    if (take.takenAt) {
        nlohmann::ordered_json j;
        j["restored_at"] = *take.takenAt;
        return make("300", "no backup: the last one was already restored", std::move(j));
    }
    return make("300", "no backup");
}

void GameRules::seedComputerPlayers() { storage_.seedComputerPlayers(computerPlayers(config_.computers)); }

// Names from two short lists, money spread evenly over the orders of magnitude between the lowest
// and the highest configured money (as the rooms' stakes rise tenfold), so players of every room
// find neighbours.
std::vector<ComputerPlayer> GameRules::computerPlayers(const ComputerPlayers& rules) {
    using Big = boost::multiprecision::cpp_int;
    static const char* first[] = {"Aria",  "Bruno", "Chloe", "Dario", "Esme", "Felix", "Greta", "Hugo",  "Iris",
                                  "Jonas", "Kira",  "Leo",   "Mila",  "Nico", "Olga",  "Pavel", "Quinn", "Rosa",
                                  "Sami",  "Tess",  "Ugo",   "Vera",  "Wren", "Yuki",  "Zane",  "민준",  "서연",
                                  "도윤",  "하은",  "지호",  "수아",  "예준", "지유",  "현우",  "채원"};
    static const char* second[] = {"Ace",   "King", "Queen", "River", "Flop",  "Turn", "Chip",  "Stack",
                                   "Bluff", "Pot",  "Deal",  "Royal", "Lucky", "Star", "Tiger", "Moon"};
    std::vector<ComputerPlayer> out;
    Big lo(rules.min_money), hi(rules.max_money);
    if (hi < lo) std::swap(lo, hi);
    if (lo < 1) lo = 1;
    if (hi < lo) hi = lo;
    std::string loText = lo.str(), hiText = hi.str();
    std::mt19937_64 rng(rules.seed);
    // log10 of the two ends, from their digit counts and leading digits.
    auto log10Of = [](const std::string& t) {
        return double(t.size() - 1) + std::log10(std::stod("0." + t.substr(0, 15)) * 10.0);
    };
    double from = log10Of(loText), to = log10Of(hiText);
    std::uniform_real_distribution<double> spread(from, to);
    for (int i = 0; i < rules.count; ++i) {
        // Evenly spread orders of magnitude, six significant digits.
        double x = spread(rng);
        int exponent = static_cast<int>(std::floor(x));
        auto mantissa = static_cast<std::int64_t>(std::llround(std::pow(10.0, x - exponent) * 100000.0));
        std::string text = std::to_string(mantissa);
        if (exponent >= 5)
            text += std::string(static_cast<std::size_t>(exponent - 5), '0');
        else
            text = text.substr(0, static_cast<std::size_t>(exponent + 1));
        Big v(text);
        if (v < lo) v = lo;
        if (v > hi) v = hi;
        ComputerPlayer p;
        char id[32];
        std::snprintf(id, sizeof id, "%s%04d", COMPUTER_ID_PREFIX, i + 1);
        p.user_id = id;
        p.user_name = std::string(first[rng() % std::size(first)]) + second[rng() % std::size(second)];
        p.score = v.str();
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace velmora::server
