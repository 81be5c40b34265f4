/*
 * Fills the lobby's static hooks with functions that open panels, send requests and apply the
 * replies. A touch typically opens a panel whose callback closes it or starts a request; the reply
 * is turned into an outcome, GameData is changed and saved where the outcome calls for it, and a
 * result panel opens. Score and referral requests run on the lobby or the panel that waits for
 * them, while backup and restore run on the persistent root and hold the lobby by Ref, because
 * their record changes must happen even without it.
 */
#include "services/online_lobby.hpp"

#include "core/money.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/log.hpp"
#include "engine/text_fit.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/loby_manager.hpp"
#include "lobby/loby_ui_manager.hpp"
#include "lobby/popup_option.hpp"
#include "lobby/ui_loby.hpp"
#include "services/backup_panels.hpp"
#include "services/backup_rules.hpp"
#include "services/game_services.hpp"
#include "services/gcross.hpp"
#include "services/packets.hpp"
#include "services/ranking_panels.hpp"
#include "services/ranking_rules.hpp"
#include "services/referral_panels.hpp"
#include "services/referral_rules.hpp"
#include "services/server_client.hpp"
#include "services/server_reply.hpp"
#include "services/services_panel.hpp"
#include "services/ui_gcross.hpp"

namespace velmora {

namespace {

LobyUIManager& ui() { return LobyUIManager::Instance(); }

void hideLoading() { ui().hide(UI_LOBY::LOADING); }

void backToLobby(LobyManager& m) {
    if (m.lobby) {
        m.lobby->setMyItem();
        m.lobby->setMyMoney();
        m.lobby->setRoom();
    }
}

// Adds a reward to the player's money and saves it at once; false (nothing changed) when the saved
// money cannot be read.
bool payReward(const std::string& money) {
    GameData& gd = GameData::Instance();
    auto held = Money::parse(gd.game.gameMoney);
    auto add = Money::parse(money);
    // An unreadable reward is refused in the same way as unreadable saved money, before anything
    // is written.
    if (!held || !add) {
        logError("a referral reward of {} could not be added to the money {}", money, gd.game.gameMoney);
        return false;
    }
    // The sum is cut to the money ceiling, so a reward close to the limit may be paid only in
    // part.
    gd.game.gameMoney = Money::atMostCeiling(*held + *add).str();
    RunLog::write("referral_reward", {{"money", money}, {"gameMoney", gd.game.gameMoney}});
    // False here means that the save failed, with the new amount already in memory; callers treat
    // it like an unpaid reward.
    return lobby_panel::saveRecords({GameData::GAME});
}

// Nothing waits for this request: the reply is only logged, so a failure does not reach the
// player.
void memberReport(Node& owner) {
    owner.startTask(
        sendData(ServerClient::url(ServerEndpoint::MEMBER_REQUEST_URL),
                 memberInfoPacket(Engine::current().platform().deviceModel()).toJson(),
                 [](const std::string& r, const std::string& d) { logDebug("member report: {} {}", r, d); }));
}

}  // namespace

void bindOnlineLobby() {
    UI_Loby::rankingRequest = [](UI_Loby& lobby) { online_lobby::setRanking(lobby); };
    // The flag is read again at each call, so a change shows the next time the lobby asks.
    UI_Loby::moreGameVisible = [] { return GCross::Instance().visibleMoreGameBT; };
    LobyManager::online.ranking = online_lobby::popupRanking;
    LobyManager::online.moreGame = online_lobby::popupMoreGame;
    LobyManager::online.recommend = online_lobby::popupRecommend;
    LobyManager::online.dataBackup = online_lobby::popupDataBackup;
    LobyManager::online.signIn = online_lobby::signInFromLobby;
    LobyManager::online.referralClaim = online_lobby::recommendFromDeepLink;
    PopupOption::server.state = [] { return services_panel::serverNote(true); };
    // Returns nullopt for an address that cannot be used and leaves the current server in place.
    // Otherwise it returns the parsed base, which is the empty string, and not the built-in base,
    // when the player cleared the field.
    PopupOption::server.change = [](const std::string& typed) -> std::optional<std::string> {
        auto base = apiBaseFromAddress(typed);
        if (!base) return std::nullopt;
        // An empty address goes back to the game's own server (none when this run has none).
        ServerClient::setApiBase(base->empty() ? ServerClient::builtInBase() : *base);
        return base;
    };
}

// Undoes bindOnlineLobby. The hooks on UI_Loby are emptied one by one, so a new one there needs
// its own line here, while members of online and server are cleared with the whole object.
void unbindOnlineLobby() {
    UI_Loby::rankingRequest = {};
    UI_Loby::moreGameVisible = {};
    LobyManager::online = {};
    PopupOption::server = {};
}

namespace online_lobby {

// ---- ranking ----

namespace {
void reportScore(UI_Loby& lobby) {
    const Score s = splitScore(GameData::Instance().game.gameMoney);
    // The report goes out signed in or not (an empty id before the sign-in).
    lobby.startTask(sendData(ServerClient::url(ServerEndpoint::RANK_INPUT_REQUEST_URL),
                             RankInputPacket{GameInfo::userId, s.score0, s.score1}.toJson(),
                             [&lobby](const std::string& r, const std::string& d) {
                                 auto strip = rankStripFrom(readReply(r, d),
                                                            Engine::current().language().locale() == "ko");
                                 Node* unreachable = lobby.find("rank_unreachable");
                                 // A failed report after a good one leaves the old strip in place
                                 // and does not bring up the notice.
                                 if (!strip) {
                                     // A strip that never filled says why instead of staying blank.
                                     if (unreachable && lobby.myRanking && lobby.myRanking->text().empty())
                                         unreachable->setActive(true);
                                     return;
                                 }
                                 if (unreachable) unreachable->setActive(false);
                                 lobby.setMyRanking(strip->mine.rank, strip->mine.name, strip->mine.money);
                                 lobby_panel::setText(lobby.upRanking, strip->up.rank);
                                 if (lobby.upRankerName) setTextFitted(*lobby.upRankerName, strip->up.name);
                                 lobby_panel::setText(lobby.upRankingMoney, strip->up.money);
                                 lobby_panel::setText(lobby.downRanking, strip->down.rank);
                                 if (lobby.downRankerName) setTextFitted(*lobby.downRankerName, strip->down.name);
                                 lobby_panel::setText(lobby.downRankingMoney, strip->down.money);
                             }));
}

// Waits until no sign-in is pending, whether it succeeded or not. The packet is built after the
// wait, so it carries the id that GameInfo holds by then, which is still empty if the sign-in
// brought none.
Task reportAfterSignIn(UI_Loby* lobby) {
    co_await until([] { return !signInPending(); });
    lobby->setMyInfo();  // the name the sign-in brought
    reportScore(*lobby);
}
}  // namespace

void setRanking(UI_Loby& lobby) {
    // A report sent while the sign-in is still on its way would carry no id, and the server would
    // rank it beside the player's own stored row: wait for the answer first.
    if (signInPending())
        lobby.startTask(reportAfterSignIn(&lobby));
    else
        reportScore(lobby);
}

void popupRanking(LobyManager& m) {
    SoundManager::Instance().Play(lobby_panel::CLICK);
    if (auto* p = ui().open<PopupRanking>(UI_LOBY::POPUP_RANKING)) {
        p->callback_on_touch = [&m](std::string_view) {
            ui().hide(UI_LOBY::POPUP_RANKING);
            backToLobby(m);
        };
        p->setData();
    }
}

// ---- more games ----

void popupMoreGame(LobyManager& m) {
    SoundManager::Instance().Play(lobby_panel::CLICK);
    if (auto* p = ui().open<UI_MoreGame>(UI_LOBY::POPUP_MORE_GAME)) {
        p->setData();
        p->callback_on_touch = [&m] {
            ui().hide(UI_LOBY::POPUP_MORE_GAME);
            backToLobby(m);
        };
    }
}

// ---- sign-in ----

void signInFromLobby(LobyManager& m) {
    // Copied now, because the answer comes later and signInFor may have changed by then.
    const std::string forWhat = m.signInFor;
    signIn(m.node().guard([&m, forWhat] {
        if (m.lobby) m.lobby->setMyInfo();
        if (forWhat == "recommend") {
            popupRecommend(m);
        } else if (forWhat == "backup") {
            // The report runs on the manager's own node, so closing the backup panel opened next
            // does not cut it off.
            memberReport(m.node());
            popupDataBackup(m);
        }
    }));
}

// ---- referral ----

void popupRecommend(LobyManager& m) {
    auto* p = ui().open<PopupRecommend>(UI_LOBY::POPUP_RECOMMEND);
    SoundManager::Instance().Play(lobby_panel::CLICK);
    if (p) p->callback_on_touch = [&m](std::string_view k) { on_recommend_touch(m, k); };
    recommendReward(m);
}

// "id_enter" leaves this panel open under the entry panel, because recommendInput later runs its
// request on it. Any other kind closes it, including the "exit" that on_recommend_reward_touch
// passes in after a failure.
void on_recommend_touch(LobyManager& m, std::string_view kind) {
    if (kind == "id_enter") {
        popupRecommendInput(m);
        return;
    }
    ui().hide(UI_LOBY::POPUP_RECOMMEND);
    backToLobby(m);
}

// Runs on the referral panel and returns before showing the overlay if there is none, so the
// overlay never goes up without a request that will close it.
void recommendReward(LobyManager& m) {
    Node* panel = ui().get_uipage(UI_LOBY::POPUP_RECOMMEND);
    if (!panel) return;
    m.popupLoading();
    panel->startTask(sendData(ServerClient::url(ServerEndpoint::RECOMMEND_REWARD_REQUEST_URL),
                              recommendRewardPacket().toJson(), [&m](const std::string& r, const std::string& d) {
                                  // Comes before the silent return, or a reply with nothing to
                                  // tell would leave the overlay up.
                                  hideLoading();
                                  ReferralOutcome o = recommendRewardOutcome(readReply(r, d));
                                  if (o.silent) return;
                                  // Kind 0 is the one that pays. If the payment fails, the outcome
                                  // is replaced as a whole: the kind becomes 2 and the text key
                                  // "net_error_1", so the call below shows an error message
                                  // instead of an amount.
                                  if (o.kind == 0 && !payReward(o.money)) o = {false, 2, "net_error_1", {}};
                                  popupRecommendReward(
                                      m, o.kind, o.kind == 0 ? WhaTooUtility::getMoneyTextBase(o.money) : tr(o.textKey),
                                      false);
                              }));
}

void popupRecommendInput(LobyManager& m) {
    if (auto* p = ui().open<PopupRecommendInput>(UI_LOBY::POPUP_RECOMMEND_INPUT)) {
        p->setData();
        p->callback_on_touch = [&m](std::string_view k, const std::string& id) { on_recommend_input_touch(m, k, id); };
    }
}

void on_recommend_input_touch(LobyManager& m, std::string_view kind, const std::string& id) {
    ui().hide(UI_LOBY::POPUP_RECOMMEND_INPUT);
    if (kind == "ok") recommendInput(m, id);
}

// The request runs on the referral panel, since the entry panel that gave the id is already
// hidden. Unlike recommendReward, this does not look at `silent`: a player who typed an id gets an
// answer, refusals included.
void recommendInput(LobyManager& m, const std::string& id) {
    Node* panel = ui().get_uipage(UI_LOBY::POPUP_RECOMMEND);
    if (!panel) return;
    m.popupLoading();
    panel->startTask(sendData(ServerClient::url(ServerEndpoint::RECOMMEND_INPUT_REQUEST_URL),
                              recommendIdInputPacket(id).toJson(), [&m](const std::string& r, const std::string& d) {
                                  hideLoading();
                                  ReferralOutcome o = recommendInputOutcome(readReply(r, d));
                                  if (o.kind == 0 && !payReward(o.money)) o = {false, 2, "net_error_1", {}};
                                  popupRecommendReward(
                                      m, o.kind, o.kind == 0 ? WhaTooUtility::getMoneyTextBase(o.money) : tr(o.textKey),
                                      false);
                              }));
}

// For kind 0 `text` is an amount, for the others a translated message. fromDeepLink is captured by
// the callback because it decides what closing the panel does.
void popupRecommendReward(LobyManager& m, int kind, const std::string& text, bool fromDeepLink) {
    if (auto* p = ui().open<PopupRecommendReward>(UI_LOBY::POPUP_RECOMMEND_REWARD)) {
        p->setData(kind, text);
        p->callback_on_touch = [&m, fromDeepLink](std::string_view, int index) {
            on_recommend_reward_touch(m, index, fromDeepLink);
        };
    }
    // Stands outside the if: a reward has already been paid by now, so the lobby's money is
    // redrawn even when the panel did not open.
    if (m.lobby) m.lobby->setMyMoney();
}

void on_recommend_reward_touch(LobyManager& m, int index, bool fromDeepLink) {
    ui().hide(UI_LOBY::POPUP_RECOMMEND_REWARD);
    if (fromDeepLink) {
        backToLobby(m);
        return;
    }
    // A failure closes the referral panel as well; a reward or a refusal returns to it.
    if (index == 2) on_recommend_touch(m, "exit");
}

void recommendFromDeepLink(LobyManager& m) {
    // The lobby shows the loading overlay before it calls; the registration runs on the lobby itself.
    m.node().startTask(sendData(ServerClient::url(ServerEndpoint::RECOMMEND_INPUT_REQUEST_URL),
                                recommendIdInputPacket(GameInfo::recommend_id).toJson(),
                                [&m](const std::string& r, const std::string& d) {
                                    hideLoading();
                                    ReferralOutcome o = recommendInputOutcome(readReply(r, d));
                                    // Every refusal is silent: the same link is sent at every lobby start.
                                    if (o.kind != 0 || !payReward(o.money)) return;
                                    // Reached for kind 0 after a successful payment; a failed
                                    // payment is as silent as a refusal. The `true` makes closing
                                    // the panel go straight to the lobby, as no referral panel was
                                    // opened for this.
                                    popupRecommendReward(m, 0, WhaTooUtility::getMoneyTextBase(o.money), true);
                                }));
}

// ---- backup ----

void popupDataBackup(LobyManager& m) {
    SoundManager::Instance().Play(lobby_panel::CLICK);
    if (auto* p = ui().open<PopupDataBackup>(UI_LOBY::POPUP_DATA_BACKUP))
        p->callback_on_touch = [&m](std::string_view k) { on_data_backup_touch(m, k); };
}

// The confirming panels open while the backup panel stays up. Each closes on any touch and goes on
// only for its own kind, "save" or "load". Any other kind arriving here closes the backup panel
// itself.
void on_data_backup_touch(LobyManager& m, std::string_view kind) {
    if (kind == "save") {
        if (auto* p = ui().open<PopupDataSave>(UI_LOBY::POPUP_DATA_SAVE))
            p->callback_on_touch = [&m](std::string_view k) {
                ui().hide(UI_LOBY::POPUP_DATA_SAVE);
                if (k == "save") sendBackup(m, false);
            };
    } else if (kind == "load") {
        if (auto* p = ui().open<PopupDataLoad>(UI_LOBY::POPUP_DATA_LOAD))
            p->callback_on_touch = [&m](std::string_view k) {
                ui().hide(UI_LOBY::POPUP_DATA_LOAD);
                if (k == "load") sendRestore(m);
            };
    } else {
        ui().hide(UI_LOBY::POPUP_DATA_BACKUP);
        SoundManager::Instance().Play(lobby_panel::CANCEL);
    }
}

// The first call passes overwrite false and uses the checking endpoint. If the result panel then
// reports "update", popupDataBackupResult calls this again with true, and the progress goes to the
// saving endpoint.
void sendBackup(LobyManager& m, bool overwrite) {
    Node* panel = ui().get_uipage(UI_LOBY::POPUP_DATA_BACKUP);
    if (!panel) return;
    const GameData& gd = GameData::Instance();
    // Money, coffer and items make up the backup. The same three are reset below once the server
    // has them and written back by sendRestore, so a value added in one of these places has to be
    // added in the others.
    GameDataSavePacket packet{GameInfo::userId, backupObject(gd.game.gameMoney, gd.eventLog.eventLog1, gd.game.myItem)};
    m.popupLoading();
    const std::string_view endpoint = overwrite ? ServerEndpoint::GAME_DATA_SAVE_REQUEST_URL
                                                : ServerEndpoint::GAME_DATA_SAVE_CHECK_REQUEST_URL;
    // The reply is awaited by the run, not by the panel: once the server has taken the progress, the
    // device must start over even if the panel was closed (or the lobby left) meanwhile, or a later
    // restore would pay the same progress twice. Only the result panel needs the lobby.
    Ref<LobyManager> lobby(&m);
    m.engine().persistentRoot().startTask(
        sendData(ServerClient::url(endpoint), packet.toJson(), [lobby](const std::string& r, const std::string& d) {
            BackupOutcome o = backupSaveOutcome(readReply(r, d));
            if (o.reset) {
                // The server holds the progress now: the device starts over.
                GameData& g = GameData::Instance();
                // An outcome without `reset` skips this and leaves the progress on the device as
                // it was.
                g.game.gameMoney = START_MONEY;
                g.game.myItem = START_ITEMS;
                g.eventLog.eventLog1 = START_COFFER;
                RunLog::write("backup_saved", nlohmann::ordered_json::object());
                if (!lobby_panel::saveRecords({GameData::GAME, GameData::EVENT_LOG})) o = {2, "net_error_1", false};
            }
            // From here on only the display is left. The Ref gives null once the lobby is gone,
            // and by then the records have been dealt with.
            LobyManager* m = lobby.get();
            if (!m) return;
            hideLoading();
            popupDataBackupResult(*m, o.kind, tr(o.textKey));
        }));
}

void sendRestore(LobyManager& m) {
    Node* panel = ui().get_uipage(UI_LOBY::POPUP_DATA_BACKUP);
    if (!panel) return;
    // The restore's token is stored before the request leaves. A restore whose answer never arrived
    // (or arrived as the game was closing) keeps its token, and the next restore sends it again: the
    // server, which took its copy the first time, answers the same token with the same copy.
    GameData& gd = GameData::Instance();
    if (!isRestoreToken(gd.eventLog.eventLog3)) {
        gd.eventLog.eventLog3 = newRestoreToken();
        // If the token cannot be stored, nothing is sent, because a token lost with the process
        // could not be repeated. The overlay is not up yet, so there is none to close.
        if (!lobby_panel::saveRecords({GameData::EVENT_LOG})) {
            popupDataBackupResult(m, 2, tr("net_error_1"));
            return;
        }
    }
    m.popupLoading();
    // Awaited by the run like the backup: restored progress is never dropped with a closed panel.
    Ref<LobyManager> lobby(&m);
    m.engine().persistentRoot().startTask(
        sendData(ServerClient::url(ServerEndpoint::GAME_DATA_LOAD_REQUEST_URL),
                 GameDataLoadPacket{GameInfo::userId, gd.eventLog.eventLog3}.toJson(),
                 [lobby](const std::string& r, const std::string& d) {
                     RestoreOutcome o = backupLoadOutcome(readReply(r, d));
                     // Without records nothing is changed, and the stored token stays for the next
                     // attempt.
                     if (o.records) {
                         GameData& g = GameData::Instance();
                         // The copy replaces the current values and is not added to them: with 500
                         // on the device and 2000 in the backup, the player ends with 2000.
                         g.game.gameMoney = o.records->gameMoney;
                         g.game.myItem = o.records->items;
                         g.eventLog.eventLog1 = o.records->cofferMoney;
                         // Stored with the records in one save: the token goes with them.
                         g.eventLog.eventLog3.clear();
                         RunLog::write("backup_restored", nlohmann::ordered_json::object());
                         if (!lobby_panel::saveRecords({GameData::GAME, GameData::EVENT_LOG}))
                             o = {2, "net_error_1", {}};
                     }
                     LobyManager* m = lobby.get();
                     if (!m) return;
                     hideLoading();
                     popupDataBackupResult(*m, o.kind, tr(o.textKey));
                 }));
}

void popupDataBackupResult(LobyManager& m, int kind, const std::string& text) {
    auto* p = ui().open<PopupDataBackupResult>(UI_LOBY::POPUP_DATA_BACKUP_RESULT);
    if (!p) return;
    p->setData(kind, text);
    // "exit" quits and leaves the panel up. Any other kind closes it first, so an "update" starts
    // its second sendBackup with this panel out of the way, ready to be opened again for that
    // reply.
    p->callback_on_touch = [&m](std::string_view k) {
        if (k == "exit") {
            m.engine().platform().quit();
            return;
        }
        ui().hide(UI_LOBY::POPUP_DATA_BACKUP_RESULT);
        if (k == "update") sendBackup(m, true);
    };
}

}  // namespace online_lobby
}  // namespace velmora
