/*
 * Looks up opponent names, builds page addresses and resets the per-run player fields.
 */
#include "data/tables/game_info.hpp"

namespace velmora {

std::string_view GameInfo::npcName(int character, bool systemLanguageKorean) {
    if (character < 0 || character >= NPC_COUNT) return {};
    const auto i = static_cast<std::size_t>(character);
    return systemLanguageKorean ? NPC_NAME[i] : NPC_NAME_EN[i];
}

std::string GameInfo::pageUrl(std::string_view page) {
    // The parts are joined as they are, so either base must end in its own slash.
    return (siteUrl.empty() ? localSiteUrl : siteUrl) + std::string(page);
}

void GameInfo::resetRunState() {
    userName = std::string(DEFAULT_USER_NAME);
    userId.clear();
    recommend_id.clear();
    IS_PLAY = false;
    locale.clear();
}

}  // namespace velmora
