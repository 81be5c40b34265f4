#pragma once
// The lobby's online half: the rank strip, the ranking panel, the more-games panel, the referral
// (panel, inviter entry, reward pop-ups, the deep-link registration at lobby start) and the server
// backup with its restore, bound to the lobby's entry points. Each request runs on the panel that
// waits for it, so a reply that arrives after that panel closed changes nothing.
#include <string>
#include <string_view>

namespace velmora {

class LobyManager;
class UI_Loby;

// Installs the lobby's online entry points (and removes them again).
void bindOnlineLobby();
void unbindOnlineLobby();

namespace online_lobby {
// The rank strip: reports the score and fills the strip from the reply.
void setRanking(UI_Loby& lobby);
void popupRanking(LobyManager& m);
void popupMoreGame(LobyManager& m);
// Signs in from the lobby's prompt, then opens what asked for it (the referral panel, or the member
// report and the backup panel).
void signInFromLobby(LobyManager& m);

void popupRecommend(LobyManager& m);
void on_recommend_touch(LobyManager& m, std::string_view kind);
void recommendReward(LobyManager& m);
void popupRecommendInput(LobyManager& m);
void on_recommend_input_touch(LobyManager& m, std::string_view kind, const std::string& id);
void recommendInput(LobyManager& m, const std::string& id);
void popupRecommendReward(LobyManager& m, int kind, const std::string& text, bool fromDeepLink);
void on_recommend_reward_touch(LobyManager& m, int index, bool fromDeepLink);
// The registration of the inviter from the deep link, silent unless it pays.
void recommendFromDeepLink(LobyManager& m);

void popupDataBackup(LobyManager& m);
void on_data_backup_touch(LobyManager& m, std::string_view kind);
void sendBackup(LobyManager& m, bool overwrite);
void sendRestore(LobyManager& m);
void popupDataBackupResult(LobyManager& m, int kind, const std::string& text);
}  // namespace online_lobby

}  // namespace velmora
