// The hand ladder applied to the table's seats: every live seat's hand after each deal, one
// seat's hand, and the name of a seat's stored hand.
#include <array>

#include "core/jokbo.hpp"
#include "core/poker_manager.hpp"
#include "data/tables/debug_log.hpp"

namespace velmora {

namespace {

// Evaluates the seat's cards without touching the seat's own list and stores class and cards.
void storeSeatHand(PokerManager& pm, int who) {
    std::array<CardPicture*, JOKBO_MAX_CARDS> cards{};
    std::size_t n = 0;
    for (CardPicture* c : pm.getPlayerCardList(who)) {
        if (c != nullptr && n < cards.size()) cards[n++] = c;
    }
    const JokboCheckValue value = JokBo::evaluate(std::span<CardPicture* const>(cards.data(), n));
    pm.setPlayerJokBo(who, value.jokBo);
    pm.setPlayerJokBoCard(who, value.jokBoCardList);
}

}  // namespace

std::size_t JokBo::liveSeatLists(std::array<const CardList*, 7>& lists, std::array<std::uint8_t, 7>& seatOf) const {
    std::size_t live = 0;
    for (std::size_t who = 0; who < lists.size(); ++who) {
        const PlayerData& s = pokerManager_->player[who];
        if (!s.exist || s.state == PLAY_STATUS::PLAYER_DIE) continue;
        lists[live] = &s.cards;
        seatOf[live++] = static_cast<std::uint8_t>(who);
    }
    return live;
}

void JokBo::jokBoCheckAll() {
    DEBUG_LOG("############# 전체 족보 계산 #############");
    if (pokerManager_ == nullptr) return;
    PokerManager& pm = *pokerManager_;
    std::array<const CardList*, PokerInfo::PLAYER_COUNT> lists{};
    std::array<std::uint8_t, PokerInfo::PLAYER_COUNT> seatOf{};
    const std::size_t live = liveSeatLists(lists, seatOf);
    // The seats share their community cards (as every dealt hand does): all at once.
    std::array<JokboCheckValue, PokerInfo::PLAYER_COUNT> values;
    if (live > 0 && evaluateOverBoard(std::span<const CardList* const>(lists.data(), live), values.data())) {
        for (std::size_t i = 0; i < live; ++i) {
            pm.setPlayerJokBo(seatOf[i], values[i].jokBo);
            pm.setPlayerJokBoCard(seatOf[i], values[i].jokBoCardList);
        }
        return;
    }
    for (std::size_t i = 0; i < live; ++i) storeSeatHand(pm, seatOf[i]);
}

void JokBo::userJokBoCheck(int who) {
    if (pokerManager_ == nullptr) return;
    storeSeatHand(*pokerManager_, who);
}

std::string JokBo::getPlayerJokBoText(int who) const {
    if (pokerManager_ == nullptr) return {};
    return jokBoText(pokerManager_->getPlayerJokBo(who), pokerManager_->getPlayerJokBoCard(who));
}

}  // namespace velmora
