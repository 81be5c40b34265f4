// GameManager: the end of a hand. The cards are opened and named, the winning cards marked, the pot
// paid out with its sounds and animations and the human's money saved; the table waits for Next,
// offers a money charge after a heavy loss, paces the interstitial advertisements, lets the seats
// that the rules send away leave and starts the next hand or returns to the lobby.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "ads/ads.hpp"
#include "core/card_text.hpp"
#include "core/language.hpp"
#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/platform/web.hpp"
#include "engine/language_table.hpp"
#include "table/card_pictures.hpp"
#include "table/game_manager.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_anim.hpp"
#include "table/table_objects.hpp"
#include "table/table_style.hpp"
#include "table/table_timing.hpp"
#include "table/table_voices.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_poker.hpp"

namespace velmora {

using namespace table_timing;
namespace geo = table_geometry;

namespace {
void play(const std::string& name) { SoundManager::Instance().Play(name); }

bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

nlohmann::ordered_json cardTexts(const CardList& cards, std::size_t limit = 99) {
    nlohmann::ordered_json a = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < cards.size() && i < limit; ++i)
        if (cards[i]) a.push_back(cardText(cards[i]->card));
    return a;
}

bool inHand(const PokerManager& pm, int seat) {
    return pm.playerExist(seat) && pm.getPlayerState(seat) != PLAY_STATUS::PLAYER_DIE;
}
}  // namespace

// ---- opening the cards ----

Task GameManager::open_card(HandStep step) {
    if (bettingUI) bettingUI->allClearUI();
    PokerManager& pm = *pokerManager;
    // Every card of the hand is out: the rest of the deck is put away, so that the hand names and the
    // winner's banner have the middle of the table to themselves.
    {
        std::vector<const CardPicture*> held;
        for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat)
            if (pm.playerExist(seat))
                for (const CardPicture* c : pm.getPlayerCardList(seat)) held.push_back(c);
        for (TableCard* tc : totalCardObj)
            if (tc && std::find(held.begin(), held.end(), tc->picture()) == held.end()) tc->node().setActive(false);
    }
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        if (!inHand(pm, seat)) continue;
        CardList copy = pm.getPlayerCardList(seat);
        const JOKBO_TYPE h = pm.jokBoCheck(copy).jokBo;
        if (!PokerInfo::isShowDown) openSeatCards(seat);
        if (ui_Poker) ui_Poker->updateJokBo(seat, pm.getPlayerJokBoText(seat));
        if (PlayerUI* ui = playerUIObj[seat]) play(table_voices::jokboVoice(seat, ui->voiceNumber, h));
        if (logging())
            logEvent("open", {{"seat", seat},
                              {"jokBo", toString(h)},
                              {"cards", cardTexts(pm.getPlayerPoketCardList(seat))},
                              {"best", cardTexts(pm.getPlayerJokBoCard(seat), 5)}});
        co_await wait(waitFor(OPEN_PER_SEAT));
    }

    // Every card still in the hand is shaded; each winner's five cards light up again. Community
    // cards are shared, so with several winners a shared card ends as the last winner leaves it.
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat)
        if (inHand(pm, seat))
            for (CardPicture* c : pm.getPlayerCardList(seat)) c->set_shadow_card(true);
    for (int w : step.winners) {
        CardList copy = pm.getPlayerCardList(w);
        const auto value = pm.jokBoCheck(copy);
        const auto& list = value.jokBoCardList;
        const std::size_t n = std::min<std::size_t>(5, list.size());
        for (CardPicture* c : pm.getPlayerCardList(w)) {
            c->set_shadow_card(true);
            if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n), c) !=
                list.begin() + static_cast<std::ptrdiff_t>(n)) {
                c->set_shadow_card(false);
                if (Node* card = cardNode(c))
                    if (auto* tc = card->getComponent<TableCard>()) tc->setBest(true);
            }
        }
    }
    co_await nextFrame();
}

// ---- the payout ----

Task GameManager::game_result(HandStep step) {
    poker_state = POKER_STATUS::POKER_RESULT;
    closeItemOffers();
    if (ui_Poker) ui_Poker->visibleHurryBT(false);
    PokerManager& pm = *pokerManager;
    const std::vector<int>& winners = step.winners;
    const bool allDie = step.allDie;

    std::array<Money, 7> bets{};
    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s)
        if (pm.playerExist(s)) bets[static_cast<std::size_t>(s)] = pm.getTotalPlayerBettingMoney(s);
    const auto badges = table_style::resultBadges(winners, step.payout, bets, anteOf_);
    const bool humanPaid = std::any_of(badges.begin(), badges.end(), [](const auto& b) { return b.seat == 0; });

    if (bettingUI) bettingUI->allClearUI();

    nlohmann::ordered_json payout = nlohmann::ordered_json::array(), money = nlohmann::ordered_json::array(),
                           gains = nlohmann::ordered_json::array();
    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s) {
        payout.push_back(step.payout[static_cast<std::size_t>(s)].str());
        if (pm.playerExist(s))
            money.push_back(pm.getPlayerMoney(s).str());
        else
            money.push_back(nullptr);
    }
    for (const auto& b : badges) gains.push_back({{"seat", b.seat}, {"gain", b.gain.str()}});
    if (logging())
        logEvent("result", {{"winners", winners},
                            {"allDie", allDie},
                            {"pot", step.amount.str()},
                            {"payout", payout},
                            {"money", money},
                            {"badges", gains}});
    // The driver has paid every seat its amount: the player's win is on record before anything
    // moves, so quitting during the count-up keeps it.
    saveHumanMoney();
    // In the browser the save reaches the browser's storage a moment later: the win is shown once it
    // is there, so a page closed while the player sees it keeps it (a few frames; never for ever).
    for (int frames = 0; !web::savesStored() && frames < 180; ++frames) co_await nextFrame();
    play(humanPaid ? "win" : "lost");
    if (!allDie && !badges.empty() && pm.getPlayerJokBo(badges.front().seat) > JOKBO_TYPE::FLUSH) play("cheers");
    coachAfterHand();
    // A hand the player lost shows what it cost with a minus, as a won hand shows its gain with a plus.
    if (!humanPaid) showMyLoss();

    for (const auto& badge : badges) {
        const int w = badge.seat;
        const Money& amount = step.payout[static_cast<std::size_t>(w)];
        // A copy of the pot pile flies to the winner.
        if (totalCoin) {
            if (Node* copy = engine().instantiate(*totalCoin, node())) {
                copy->setActive(true);
                potCopies_.push_back(copy);
                if (Node* slot = playerInfoSlot[w]) {
                    const Vec3 p = slot->position();
                    engine().tweens().moveWorld(*copy, {p.x, p.y - geo::pot_flight_drop, p.z},
                                                static_cast<float>(waitFor(POT_FLIGHT)));
                }
            }
        }
        if (ui_Poker) {
            ui_Poker->visibleResultUI(w, badge.gain);
            ui_Poker->visibleJokBo(w, false);
            if (!allDie) ui_Poker->visibleWinnerJokBo(w, pm.getPlayerJokBoText(w));
        }
        // The seat's money counts up from what it held before the payout.
        if (PlayerUI* ui = playerUIObj[w]) {
            const Money now = pm.getPlayerMoney(w);
            countMoneyText(ui->node(), ui->money, now - amount, now, fixedWait(COUNT_UP));
        }
    }
    co_await wait(waitFor(PAYOUT));

    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s)
        if (pm.playerExist(s)) showSeatMoney(s);
    betCoinUIClear();
    for (Node* c : potCopies_) c->destroy();
    potCopies_.clear();
    co_await wait(waitFor(AFTER_CLEAR));

    if (replaying()) co_return;  // a replay holds at the end of the hand instead
    if (ui_Poker) ui_Poker->visibleNextBT(true);
    if (logging()) logEvent("next_shown", {});
    waitingForNext_ = true;
    nextTouched_ = false;
    co_await untilPastAds([this] { return nextTouched_; });
    waitingForNext_ = false;
    nextTouched_ = false;
}

// ---- going on (the Next button) ----

Task GameManager::game_result_end() {
    if (ui_Poker) ui_Poker->visibleNextBT(false);
    PokerManager& pm = *pokerManager;
    const bool humanWon = contains(PokerInfo::winner, 0);
    const Money humanNow = pm.playerExist(0) ? pm.getPlayerMoney(0) : Money(0);

    if (table_style::isHeavyLoss(beforePlayerMoney, humanNow, humanWon)) {
        if (auto offer = table_style::moneyChargeOffer(beforePlayerMoney, humanNow, humanWon, room_)) {
            chargePlayerMoney = *offer;
            popupResultMoneyCharge(chargePlayerMoney);
            co_await untilPastAds([this] { return !chargeOpen_; });
        }
    } else if (humanWon) {
        if (!isHidenChangeAd) ++adCheckCountWin;
        const int every = table_style::winsPerInterstitial(room_);
        if (every > 0 && adCheckCountWin >= every) {
            adCheckCountWin = 0;
            const bool shown = showTableInterstitial();
            if (logging()) logEvent("interstitial", {{"room", room_}, {"shown", shown}});
        }
    }
}

// ---- after the hand ----

Task GameManager::next_game_process(std::vector<HandStep> leavers) {
    PokerManager& pm = *pokerManager;
    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s)
        if (PlayerUI* ui = playerUIObj[s]) ui->setPlayerDie(false);
    // Every card a seat holds is put away; a computer character that left may sit down again later.
    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s) {
        for (CardPicture* c : pm.getPlayerCardList(s))
            if (Node* n = cardNode(c)) n->setActive(false);
        const bool left = std::any_of(leavers.begin(), leavers.end(), [s](const HandStep& l) { return l.seat == s; });
        if (s != 0 && left && PokerInfo::roomSeatExists(room_, s) && playerUIObj[s])
            player_number.push_back(playerUIObj[s]->charNumber);
    }
    const std::string zero = textSource().isSystemLanguageKorean() ? "0냥" : "0";
    if (totalMoney) totalMoney->setText(zero);
    if (myTotalMoney) myTotalMoney->setText(zero);
    if (ui_Poker) ui_Poker->clearUI();
    co_await wait(waitFor(NEXT_GAME));
}

Task GameManager::poker_player_out(std::vector<HandStep> leavers, bool humanLeft) {
    const bool korean = textSource().isSystemLanguageKorean();
    int n = 0;
    bool npcLeft = false;
    for (const HandStep& l : leavers) {
        co_await wait(waitFor(BEFORE_LEAVER));
        const int seat = l.seat;
        if (seat != 0) {
            npcLeft = true;
            const int character = playerUIObj[seat] ? playerUIObj[seat]->charNumber : 0;
            if (ui_Poker)
                ui_Poker->visibleOutPlayerName(std::string(GameInfo::npcName(character, korean)), l.bankrupt, n);
            ++n;
        }
        if (PlayerUI* ui = playerUIObj[seat]) ui->node().setActive(false);
        play("room_exit");
        if (logging()) logEvent("leave", {{"seat", seat}, {"bankrupt", l.bankrupt}});
    }
    co_await wait(waitFor(npcLeft ? LEFT_END : NOBODY_LEFT_END));
    (void)humanLeft;
}

}  // namespace velmora
