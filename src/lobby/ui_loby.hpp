#pragma once
// UI_Loby, the main lobby panel: the player's money, items, name and face, the seven rooms with their
// entry money, stake, blinds and lock, the rank strip, and the lobby's buttons. Each button reports to
// the lobby controller through callback_on_touch(kind, index):
//
//   "enter" 0        a room is to be entered (pan_money and enter_room_number are set)
//   "bankruptcy" r   a locked room r was touched while the player is broke
//   "coffer" 0, "option" 0, "free_charge" 0, "store" 1 (the item counter), "store" 0,
//   "ranking" 0, "moregame" 0, "recommend" 0
//
// The panel also answers the VIP setup and the review prompt itself, since both stand between a room's
// button and its "enter".
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "data/tables/loby_info.hpp"
#include "engine/graphics.hpp"
#include "engine/ui.hpp"

namespace velmora {

class UI_Loby : public Component {
public:
    std::function<void(std::string_view kind, int index)> callback_on_touch;

    TextBase *myItem = nullptr, *myMoney = nullptr, *myName = nullptr;
    Image* myFace = nullptr;
    std::array<Node*, LobyInfo::ROOM_COUNT> roomObjects{};
    std::array<bool, LobyInfo::ROOM_COUNT> roomOpen{};
    Node* moreGame = nullptr;
    // The rank strip: the player's own line and the lines above and below.
    TextBase *myRanking = nullptr, *myRankerName = nullptr, *myRankingMoney = nullptr;
    TextBase *upRanking = nullptr, *upRankerName = nullptr, *upRankingMoney = nullptr;
    TextBase *downRanking = nullptr, *downRankerName = nullptr, *downRankingMoney = nullptr;

    // The ranking service, when there is one, reports the score and fills the strip (setMyRanking and
    // the neighbours' texts); until then the strip stays empty.
    static inline std::function<void(UI_Loby&)> rankingRequest;
    // The more-games button is shown when the cross promotion says so.
    static inline std::function<bool()> moreGameVisible;

    void awake() override;
    void start() override;

    void setMyItem();
    // Shows the saved money; when it differs from the money last reported to the ranking, reports it
    // again so that the rank strip follows every refill, prize or coffer move.
    void setMyMoney();
    // The locks from the player's money, then setMyInfo().
    void setRoom();
    void setMyInfo();
    void setRanking();
    void setMyRanking(const std::string& rank, const std::string& name, const std::string& money);

    // A room button: enters an open room (through the VIP setup or the review prompt where they
    // apply), sends "bankruptcy" for any room while the player is broke, and ignores a locked room
    // otherwise.
    void selectRoom(int index);

    void popupRoomSetupVip();
    void on_room_setup_vip_touch(std::string_view kind, int select);
    void popupReview();
    void on_review_touch(std::string_view kind);

private:
    void send(std::string_view kind, int index);
    bool rankingReported_ = false;
    std::string reportedMoney_;  // the money of the last ranking report
    void enterChosenRoom();
};

}  // namespace velmora
