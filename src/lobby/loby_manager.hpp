#pragma once
// LobyManager, the lobby scene's controller: it runs the start steps (the greeting once per run, the
// broke check, the daily gift, the referral claim), opens every pop-up of the lobby, receives their
// touches, moves the money and saves it.
//
// The controller is one class in several files, one per concern:
//   loby_manager.cpp          start steps, room entry, the card design choice, refills' first step,
//                             the back key and the exit pop-up, the loading spinner
//   loby_manager_coffer.cpp   the coffer: deposit after its advertisement, withdrawal, the result
//   loby_manager_gifts.cpp    the bankruptcy refill and the daily gift
//   loby_manager_lucky.cpp    the lucky box and the item panel
//   loby_manager_options.cpp  the options, the sign-in prompt and the online panels' entry points
//
// loby_state is LOBY while the main panel is the surface the player works on and OTHER while a large
// pop-up (coffer, refill, options, lucky box, ranking, more games, referral) is open; only in LOBY,
// and only while no smaller pop-up is open either (item panel, confirmations, gift, card choice),
// does the back key open the exit pop-up. The state follows the panel manager's pop-ups: it is set
// again whenever a pop-up opens or closes, never by the code that opens one.
#include <functional>
#include <string>
#include <string_view>

#include "core/money.hpp"  // the controller's files all move the player's money
#include "engine/node.hpp"

namespace velmora {

class UI_Loby;

class LobyManager : public Component {
public:
    enum class LOBY_STATUS { LOBY = 0, OTHER = 1 };
    LOBY_STATUS loby_state = LOBY_STATUS::LOBY;
    UI_Loby* lobby = nullptr;
    std::string cofferMoney;  // the deposit waiting for its advertisement's reward
    int luckyBoxIndex = 0;    // the lucky box waiting for its advertisement's reward
    int storeIndex1 = 0, storeIndex2 = 0;

    // Entry points for the online services (ranking, more games, referral, backup, sign-in): each is
    // called with the controller when its button is touched; unset, the lobby follows the not-signed-in
    // path (the sign-in prompt) or does nothing.
    struct OnlineHooks {
        std::function<void(LobyManager&)> ranking, moreGame, recommend, dataBackup, signIn, referralClaim;
    };
    static inline OnlineHooks online;

    void awake() override;
    void start() override;
    void update(float dt) override;

    void on_lobby_touch(std::string_view kind, int index);
    void viewLobby();
    // Room entry: the card design choice first when none has been chosen, then the table.
    void roomEnter();
    void on_card_choice_touch(std::string_view kind);
    // A broke player: the coffer's withdraw side when it can cover the cheapest room, else the refill.
    void refillSteps();
    // A pop-up of any kind is open over the lobby.
    bool popupOpen() const;
    void popupExit();
    void popupExitTouch(std::string_view kind);
    void popupLoading();
    void on_loading_close(int index);

    // coffer
    void popupCoffer(int index);
    void on_coffer_touch(std::string_view kind, const std::string& money);
    void on_coffer_ad_touch(std::string_view kind);
    void rewardedCoffer();
    void popupCofferResult(const std::string& kind, const std::string& money);
    void on_coffer_result_touch(std::string_view kind);

    // refill and daily gift
    void viewBankruptcy();
    void on_bankruptcy_touch(std::string_view kind);
    void rewardedBankruptcy();
    // The refill when no advertisement could be shown for ten minutes of trying.
    void refillWithoutAd();
    void popupDayGiftGold();
    void on_gift_gold_result();

    // lucky box and the item panel
    void popupLuckyBox();
    void on_lucky_box_touch(std::string_view kind, int index);
    void on_lucky_box_ad_touch(std::string_view kind, int index);
    void rewardedLuckyBox();
    void on_loading_close_lucky(int index);
    void popupLuckyBoxResult(int index);
    void on_lucky_box_result_touch();
    void popupStore(int index);
    void on_store_touch(std::string_view kind, int tab, int slot);
    void on_popup_ad_view_touch(std::string_view kind, int tab, int slot);
    void rewardedStore();

    // options and the online panels
    void popupOption();
    void on_option_touch(int speed);
    // The sign-in prompt before a panel that needs the player's identifier; `forWhat` ("recommend",
    // "backup") stays in signInFor so the online services know what to open after the sign-in.
    void popupSignIn(std::string_view forWhat = {});
    void on_sign_in_touch(std::string_view kind);
    std::string signInFor;
    void popupDataBackup();

private:
    void giveRefill(bool afterAd);
    void loadTable();
    // The hand history over the lobby; a row opens its replay at the table.
    void popupHandHistory();
    void refreshLobby();
};

}  // namespace velmora
