/*
 * Shows the ranking in its popup. PopupRanking::setData sends the request, rankingViewResponce
 * turns the reply into rows, RankingList::setData makes a prefab instance for each row and
 * Ranking::setData fills it. The parts are looked up by name in awake, so awake has to run before
 * setData, and a part that was not found is skipped.
 */
#include "services/ranking_panels.hpp"

#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/registry.hpp"
#include "engine/text_fit.hpp"
#include "services/packets.hpp"
#include "services/server_client.hpp"
#include "services/server_reply.hpp"
#include "services/services_panel.hpp"

namespace velmora {

namespace {
RegisterComponent<Ranking> registerRanking{"Ranking"};
RegisterComponent<RankingList> registerRankingList{"RankingList"};
RegisterComponent<PopupRanking> registerPopupRanking{"PopupRanking"};

TextBase* textOf(Component& c, std::string_view name) {
    Node* n = c.find(name);
    return n ? n->getComponent<TextBase>() : nullptr;
}
}  // namespace

void Ranking::awake() {
    rank = textOf(*this, "rank");
    name = textOf(*this, "name");
    score = textOf(*this, "score");
    background = find("bg");
}

// Highlighting goes one way: a call with isRank false does not take the background or the colour
// off again. RankingList makes new rows for every list it is given, so each row is filled once.
void Ranking::setData(const std::string& r, const std::string& n, const std::string& s, bool isRank) {
    if (rank) rank->setText(r);
    if (name) setTextFitted(*name, n);  // names may be of any length: cut to the row
    if (score) score->setText(s);
    if (!isRank) return;
    if (background) background->setActive(true);
    for (TextBase* t : {rank, name, score})
        if (t) t->setColor(HIGHLIGHT);
}

void RankingList::setData(const std::vector<RankRow>& rows) {
    for (auto& r : items)
        if (Node* n = r.get()) n->destroy();
    items.clear();
    Node* content = find("Content");
    Node& parent = content ? *content : node();
    Node* mine = nullptr;
    for (const RankRow& row : rows) {
        Node* made = engine().instantiate("Prefabs/Ranking", parent);
        // Stops at the first row that cannot be made and keeps the ones before it.
        if (!made) break;
        made->setLocalScale({1, 1, 1});
        if (auto* r = made->getComponent<Ranking>()) r->setData(row.rank, row.name, row.score, row.mine);
        // If several rows are marked as the player's, the list opens at the first of them.
        if (row.mine && !mine) mine = made;
        items.emplace_back(made);
    }
    // The list opens at the player's own row when the player is in it, else at the top.
    if (auto* scroll = node().getComponent<ScrollRect>()) {
        if (mine)
            scroll->scrollToShow(*mine);
        else
            scroll->scrollToTop();
    }
}

void PopupRanking::awake() {
    list = node().getComponentInChildren<RankingList>(true);
    onClickWithSound(*this, "bt_exit", services_panel::CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("cancel");
    });
}

void PopupRanking::setData() {
    startTask(sendData(ServerClient::url(ServerEndpoint::RANKING_VIEW_REQUEST_URL),
                       RankingViewPacket{GameInfo::userId}.toJson(),
                       [this](const std::string& r, const std::string& d) { rankingViewResponce(r, d); }));
}

void PopupRanking::rankingViewResponce(const std::string& result, const std::string& responseData) {
    auto rows = rankRowsFrom(readReply(result, responseData), engine().language().locale() == "ko");
    // A reply without a list leaves earlier rows standing, and the notice appears only if there
    // are none. A valid but empty list clears the rows and shows no notice.
    if (rows && list) list->setData(*rows);
    // An empty list says why: the server could not be reached or did not answer with a list.
    if (Node* unreachable = find("list_unreachable")) unreachable->setActive(!rows && (!list || list->items.empty()));
}

}  // namespace velmora
