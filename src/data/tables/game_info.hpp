#pragma once
// The app's identity towards the store and the game server, its versions, the game speed step, the
// cool-downs of the ad rewards, the opponents' names and flags, and the per-run values of the
// signed-in player. Constants are fixed at build time; the per-run fields start at their launch
// values and are never saved.
#include <array>
#include <string>
#include <string_view>

namespace velmora {

class GameInfo {
public:
    // Identity and versions.
    static constexpr std::string_view PACKAGE_NAME = "kr.co.quarvel.velmora";
    static constexpr std::string_view STORE = "google";
    // The project's version (CMake), shown on the intro and the options panel and sent as game_version.
    static constexpr std::string_view VERSION = "v " VELMORA_VERSION;
    static constexpr int UPDATE_VERSION_MAIN = 22;
    static constexpr int UPDATE_VERSION_SUB = 22;
    static constexpr std::string_view ADULT_CHECK = "0";
    static constexpr std::string_view GLOBAL_CHECK = "0";
    static constexpr std::string_view ANDROID_DOWNLOAD_URL = "market://details?id=kr.co.quarvel.velmora";

    // The game's web pages, opened from the options panel (and the download page from the review
    // prompt), by their names under the site's address.
    static constexpr std::string_view PRIVACY_POLICY_PAGE = "policy.html";
    static constexpr std::string_view TERMS_OF_USE_PAGE = "provision.html";
    static constexpr std::string_view STORE_PAGE = "download.html";
    // The site of the game's server ("http://host:port/"), set with the server's address; empty
    // without a server.
    inline static std::string siteUrl;
    // Where the pages shipped with the game are ("file:///…/site/"), for a run without a server.
    inline static std::string localSiteUrl;
    // The address of one of the pages above: on the server's site, else the copy shipped with the game.
    static std::string pageUrl(std::string_view page);

    // Seconds each step of the speed setting (0 fast, 1 normal, 2 slow) adds to every timed step of
    // the table: a wait of base b lasts speed * GAME_BASE_SPEED + b.
    static constexpr float GAME_BASE_SPEED = 0.06f;

    // Cool-downs of the ad rewards, in seconds.
    static constexpr int freeCoolTime = 600;     // ad-rewarded free item
    static constexpr int luckyCoolTime1 = 3600;  // lucky box, money
    static constexpr int luckyCoolTime2 = 1800;  // lucky box, items

    // The ten opponent characters (index = character number: face "face_<n>", voice, name, flag).
    static constexpr int NPC_COUNT = 10;
    static constexpr std::array<std::string_view, NPC_COUNT> NPC_NAME{
        "올리비아", "사쿠라", "다니엘라", "소피아", "엘레나", "루시아", "밍메이", "아멜리아", "릴리", "리나"};
    static constexpr std::array<std::string_view, NPC_COUNT> NPC_NAME_EN{
        "Olivia", "Sakura", "Daniela", "Sofia", "Elena", "Lucia", "Mingmei", "Amelia", "Lily", "Lina"};
    static constexpr std::array<std::string_view, NPC_COUNT> NPC_FLAG{"us", "jp", "mx", "ca", "br",
                                                                      "sg", "cn", "gb", "nz", "de"};
    // The flag shown at the human player's seat.
    static constexpr std::string_view USER_FLAG = "kr";
    static constexpr std::string_view DEFAULT_USER_NAME = "포커왕";

    // The character's name in the device's language: Korean on a Korean system, English otherwise.
    // Empty for a character number outside 0..9.
    static std::string_view npcName(int character, bool systemLanguageKorean);

    // Per run.
    inline static std::string userName{DEFAULT_USER_NAME};  // display name from the sign-in
    inline static std::string userId;                       // identifier from the sign-in
    inline static std::string recommend_id;                 // inviter's identifier from a deep link
    inline static bool IS_PLAY = false;                     // the lobby greeting has played
    inline static std::string locale;                       // selected locale ("ko", "en"), set per scene

    // Every per-run field back to its value at launch.
    static void resetRunState();
};

}  // namespace velmora
