#pragma once
// The ranking panel over the lobby: PopupRanking asks the server for the list when it opens and
// fills its RankingList, one Ranking row per entry made from "Prefabs/Ranking", the player's own rows
// highlighted (the row's background on, its texts in gold). "bt_exit" reports "cancel".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics.hpp"
#include "engine/ui.hpp"
#include "services/ranking_rules.hpp"

namespace velmora {

class Ranking : public Component {
public:
    static constexpr Color HIGHLIGHT{255.0f / 255.0f, 224.0f / 255.0f, 90.0f / 255.0f, 1.0f};
    TextBase *rank = nullptr, *name = nullptr, *score = nullptr;
    Node* background = nullptr;  // "bg", shown only on the player's own row
    void awake() override;
    void setData(const std::string& rank, const std::string& name, const std::string& score, bool isRank);
};

class RankingList : public Component {
public:
    std::vector<Ref<Node>> items;  // the rows made by the last fill
    void setData(const std::vector<RankRow>& rows);
};

class PopupRanking : public Component {
public:
    std::function<void(std::string_view)> callback_on_touch;
    RankingList* list = nullptr;
    void awake() override;
    // Asks the server for the list; the reply fills it (any other outcome leaves it as it was).
    void setData();
    void rankingViewResponce(const std::string& result, const std::string& responseData);
};

}  // namespace velmora
