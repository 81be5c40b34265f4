#pragma once
// UI_Poker: the table panel. The room's name and stakes, the item count, each seat's hand name and
// all-in mark, the result amounts and the winner's hand name, the departure notices, and the Exit,
// item, hidden-change, hurry and Next buttons, whose touches go to the controller as (kind, index).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.hpp"
#include "engine/graphics.hpp"
#include "engine/tween.hpp"
#include "engine/ui.hpp"
#include "shop/item_store.hpp"

namespace velmora {

class UI_Poker : public Component {
public:
    std::function<void(std::string_view, int)> callback_on_touch;

    // Where each seat's winner badge and amount go (table_geometry::winnerPosition).
    std::array<std::array<int, 2>, 7> winnerPosition{};
    std::array<int, 6> outNamePosition{80, 0, -80, -160, -240, -320};

    TextBase* myItem = nullptr;
    std::array<Node*, 7> jokBoObj{};
    std::array<TextBase*, 7> jokBoText{};
    std::array<Node*, 7> allInObj{};
    Node* resultMoneyObj = nullptr;
    TextBase* resultMoneyText = nullptr;
    Node* winnerJokBoObj = nullptr;
    TextBase* winnerJokBoText = nullptr;
    Node* nextBT = nullptr;
    Node* hidenChangeObj = nullptr;
    Node* hurryObj = nullptr;  // the button that hurries a hand the player has folded
    TextBase *roomName = nullptr, *roomInfo = nullptr;
    // Box pictures of a departure notice: [0] went broke, [1] left.
    std::array<std::string, 2> outNameBox{"out_name_broke", "out_name_left"};
    std::vector<Node*> winnObj, outNameBoxObjs;
    static constexpr std::array<std::string_view, 7> nameKey{"level1", "level2", "level3",  "level4",
                                                             "level5", "level6", "level6_1"};

    UI_Poker();
    void awake() override;
    void configure(const Json& fields) override;

    void setData();
    void setMyItem();
    void clearUI();
    void updateJokBo(int who, const std::string& text);
    void visibleJokBo(int who, bool value);
    void visibleAllIn(int who, bool value);
    // Counts the winner's amount up at its seat and in the centre, as "+" and the money text ("-" for
    // a split that gave back less than the seat put in, "Even" for one that gave back just that).
    void visibleResultUI(int winner, const Money& money);
    void visibleWinnerJokBo(int winner, const std::string& text);
    void visibleNextBT(bool visible);
    void visibleHidenChangeBT(bool value);
    void visibleHurryBT(bool value);
    void visibleOutPlayerName(const std::string& name, bool isBankruptcy, int posi);

    bool nextShown() const;

private:
    void send(std::string_view kind, int index);

    TweenHandle resultCount_;  // the count of the amount over the pot
};

}  // namespace velmora
