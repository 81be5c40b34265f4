// GameManager: the cards on the table, the chips of the bets, the pot pile and the texts.
#include <algorithm>

#include "core/whatoo_utility.hpp"
#include "data/sound_manager.hpp"
#include "engine/engine.hpp"
#include "fx/c_moving_object.hpp"
#include "fx/c_sprite_layer_order_manager.hpp"
#include "table/bet_chips.hpp"
#include "table/card_pictures.hpp"
#include "table/card_turn.hpp"
#include "table/game_manager.hpp"
#include "table/table_objects.hpp"
#include "table/table_timing.hpp"
#include "table/ui_betting.hpp"

namespace velmora {

using namespace table_timing;
namespace geo = table_geometry;

// ---- card pictures ----

std::string GameManager::get_card_sprite(const Card& card) const { return card_pictures::faceSprite(card); }

// This picture also serves as the mark of a closed card: openSeatCards treats a card as face down
// exactly when it shows it.
std::string GameManager::get_card_back_sprite() const { return std::string(card_pictures::CARD_BACK); }

// Finds the object by the pointer's offset in the driver's model list, so a pointer to model 17
// gives totalCardObj[17]. Null comes back for a null card, for a pointer outside that list, and
// for a model that got no object because awake stopped early.
TableCard* GameManager::cardObject(const CardPicture* card) const {
    if (!card || !driver) return nullptr;
    const auto& models = driver->cardObjects();
    if (card < models.data() || card >= models.data() + models.size()) return nullptr;
    const std::size_t i = static_cast<std::size_t>(card - models.data());
    return i < totalCardObj.size() ? totalCardObj[i] : nullptr;
}

Node* GameManager::cardNode(const CardPicture* card) const {
    TableCard* tc = cardObject(card);
    return tc ? &tc->node() : nullptr;
}

// ---- moving and turning cards ----

void GameManager::move_card(CardPicture* card, Vec2 begin, Vec2 to, double duration, const std::string& sortLayerName) {
    Node* n = cardNode(card);
    if (!n) return;
    auto* mover = n->getComponent<CMovingObject>();
    if (!mover) {
        // Without a mover the card goes straight to its target, so the table ends up in the same
        // layout, only without the animation.
        n->setPosition({to.x, to.y, 0});
        return;
    }
    // A new move replaces one still running: it starts where the card is now.
    mover->begin = begin;
    mover->to = to;
    mover->duration = static_cast<float>(duration);
    mover->setSortingName(sortLayerName);
    // Started last, after the start, target, duration and layer of this move have been filled in.
    mover->run("card");
}

void GameManager::move_card_to(CardPicture* card, Vec2 to, double duration, const std::string& sortLayerName) {
    Node* n = cardNode(card);
    if (!n) return;
    move_card(card, n->position().xy(), to, duration, sortLayerName);
}

// Drives the turn with a tween whose value is the elapsed time: it runs linearly from 0 to
// `duration` in `duration` seconds, and card_turn::at turns that time into an angle and a side.
// The completion call passes a time well past the end, 1.8 for a duration of 0.4, to ask for the
// final pose. The method returns at once.
void GameManager::cardRotation(CardPicture* card, double duration) {
    TableCard* tc = cardObject(card);
    if (!tc) return;
    Node& n = tc->node();
    // A turn still running on this card is stopped first, otherwise two tweens would set the same
    // rotation in turn.
    tc->turn.kill();
    const Vec3 start = n.localRotation();
    const std::string face = get_card_sprite(card->card);
    // The tween may still fire after the card's node is destroyed. The pose then gets null from
    // the Ref and leaves before it touches the card.
    Ref<Node> ref(&n);
    auto pose = [ref, card, start, face, duration](float e) {
        Node* node = ref.get();
        if (!node) return;
        const auto p = card_turn::at(e, duration, start.y);
        // The picture changes in the first pose that shows the face. The comparison keeps the
        // later poses from setting it again.
        if (p.showFace && !card->isSame_image(face)) card->update_image(face);
        // The final pose puts back the rotation the card had at the start. Until the face shows,
        // the card keeps its own x and z angles, and from then on they are zero while it turns.
        if (p.done)
            node->setLocalRotation(start);
        else if (p.showFace)
            node->setLocalRotation({0, p.angleY, 0});
        else
            node->setLocalRotation({start.x, p.angleY, start.z});
    };
    tc->turn = engine()
                   .tweens()
                   .value(0.0f, static_cast<float>(duration), static_cast<float>(duration), pose, &n)
                   .ease(Ease::Linear)
                   .onComplete([pose, duration] { pose(static_cast<float>(duration) * 2 + 1); });
}

void GameManager::openSeatCards(int seat) {
    const std::string back = get_card_back_sprite();
    // Counts only the cards opened in this call, so they fill the places without gaps. If the
    // closed cards are at indexes 0, 1 and 6, they go to places 0, 1 and 2.
    int g = 0;
    for (CardPicture* c : pokerManager->getPlayerCardList(seat)) {
        if (!c || !c->isSame_image(back)) continue;
        // The turn works on the rotation and the move below on the position, so both run at the
        // same time. Neither is awaited here; showDownBegin waits after opening all seats.
        cardRotation(c, waitFor(CARD_TURN));
        const auto to = geo::openCardPlace(seat, g++);
        move_card_to(c, {to.x, to.y}, waitFor(CARD_MOVE), "Card");
        if (Node* n = cardNode(c)) n->setLocalScale({geo::npc_open_card_size.x, geo::npc_open_card_size.y, 1});
        SoundManager::Instance().Play("card_push");
    }
}

void GameManager::showDownCardOpen() {
    PokerManager& pm = *pokerManager;
    if (bettingUI) bettingUI->allClearUI();
    for (int seat = 0; seat < PokerInfo::PLAYER_COUNT; ++seat) {
        // Empty and folded seats are passed over, so the cards of a player who folded are not
        // opened.
        if (!pm.playerExist(seat) || pm.getPlayerState(seat) == PLAY_STATUS::PLAYER_DIE) continue;
        openSeatCards(seat);
    }
}

Task GameManager::sortPlayerCards(int who) {
    const auto& pocket = pokerManager->getPlayerPoketCardList(who);
    // The place follows from the index in the pocket list, so after an exchange the cards line up
    // in the list's present order. The loop does not suspend, so the list it refers to cannot
    // change halfway through.
    for (std::size_t j = 0; j < pocket.size(); ++j) {
        const auto to = geo::pocketCardPlace(who, static_cast<int>(j));
        move_card_to(pocket[j], {to.x, to.y}, waitFor(POCKET_RELAYOUT), "Card");
        if (Node* n = cardNode(pocket[j])) {
            const auto sc = geo::pocketCardScale(who);
            n->setLocalScale({sc.x, sc.y, 1});
        }
    }
    // A fixed pause without the speed term. The moves above use waitFor, so their length does
    // depend on the chosen speed.
    co_await wait(RELAYOUT_PAUSE);
}

// ---- chips ----

Node* GameManager::takeChip() {
    // The chip released last is reused first, and a new one is made only when the pool is empty. A
    // reused chip keeps its old picture and position, so the caller must set both.
    if (!chipPool_.empty()) {
        Node* chip = chipPool_.back();
        chipPool_.pop_back();
        chip->setActive(true);
        return chip;
    }
    return engine().instantiate(coinObj, node());
}

// The mover is stopped before the chip is switched off, so that an old flight does not go on when
// takeChip hands the chip out again. Chips are kept for reuse, not destroyed.
void GameManager::releaseChip(Node* chip) {
    if (!chip) return;
    if (auto* mover = chip->getComponent<CMovingObject>()) mover->stop();
    chip->setActive(false);
    chipPool_.push_back(chip);
}

// The picture index is unit times DENOM_COUNT plus denomination. With four denominations, unit 2
// and denomination 3 give 11. awake fills chipSprites_ by the same formula, and betCoinUI sorts
// pileCoins by it.
void GameManager::showChip(Node* chip, int unit, int denom) {
    // The chip template draws the chip on its own object (CoinMoney's picture).
    if (auto* sr = chip->getComponent<SpriteRenderer>())
        sr->setSprite(chipSprites_[static_cast<std::size_t>(unit * bet_chips::DENOM_COUNT + denom)]);
    else if (auto* cm = chip->getComponent<CoinMoney>())
        cm->setMoney(bet_chips::chipSprite(unit, static_cast<bet_chips::Denom>(denom)));
}

Task GameManager::playerBetCoinUI(int who, Money money) {
    // 1. The bet's chips, from the highest unit down; each a chip of the template under the controller.
    const auto chips = bet_chips::chipsOf(money);
    auto& mine = player_bet_coin[static_cast<std::size_t>(who)];
    // Chips may already be in the seat's list. Remembering the old size lets the flight loop
    // launch just the ones added now.
    const std::size_t firstNew = mine.size();
    for (const auto& c : chips) {
        Node* chip = takeChip();
        // If the template cannot be made, fewer chips fly. The pile stays right all the same,
        // because it is built from the pot and not from these chips.
        if (!chip) break;
        showChip(chip, c.unit, static_cast<int>(c.denom));
        mine.push_back(chip);
    }
    // 2. Each flies from the seat to the middle of the table, scattered a little.
    const Vec3 from = playerInfoSlot[who] ? playerInfoSlot[who]->position() : Vec3{0, 0, 0};
    for (std::size_t i = firstNew; i < mine.size(); ++i) {
        Node* chip = mine[i];
        // The offset is in tenths: a draw of 0 gives 0.5, a draw of 9 gives -0.4. The same pair is
        // added to both start and target, so the chips fly side by side and keep their spread.
        const float h = static_cast<float>(5 - WhaTooUtility::getRandom(10)) / 10.0f;
        const float l = static_cast<float>(5 - WhaTooUtility::getRandom(10)) / 10.0f;
        const Vec2 begin{from.x + h, from.y + l};
        const Vec2 to{geo::coin_drop_position.x + h, geo::coin_drop_position.y + l};
        chip->setPosition({begin.x, begin.y, 0});
        if (auto* mover = chip->getComponent<CMovingObject>()) {
            mover->begin = begin;
            mover->to = to;
            mover->duration = static_cast<float>(waitFor(CHIP_MOVE));
            mover->setSortingName("PokerUI");
            mover->run("coin");
        } else {
            chip->setPosition({to.x, to.y, 0});
        }
    }
    // 3. The sound by how many chips the seat has in flight.
    const auto sound = bet_chips::chipSound(mine.size());
    if (!sound.empty()) SoundManager::Instance().Play(std::string(sound));
    // 4. When they have landed they join the pot pile.
    co_await wait(waitFor(CHIPS_DONE));
    // The flying chips go back to the pool. The pile has its own chips under totalCoin, so the two
    // sets do not mix.
    for (Node* chip : mine) releaseChip(chip);
    mine.clear();
    betCoinUI();
}

// Only hides the chips. The nodes stay in pileNodes_, and the next betCoinUI takes them up again.
void GameManager::betCoinUIClear() {
    for (auto& list : pileCoins) list.clear();
    for (Node* chip : pileNodes_)
        if (chip->activeSelf()) chip->setActive(false);
}

// Rebuilds the whole pile from the pot's present amount instead of adding the latest bet, so the
// pile cannot drift away from the model and calling this twice gives the same result.
void GameManager::betCoinUI() {
    for (auto& list : pileCoins) list.clear();
    if (!totalCoin) return;
    const auto counts = bet_chips::unitCounts(pokerManager->getPlayMoney());
    // Once seven cards are out and the race is finished, the pile moves to the "PokerUI" layer.
    // Before that it lies on "Coin".
    const bool onTop = PokerInfo::receive_count > 6 && driver->isRaceFinish();
    std::size_t used = 0;
    for (int unit = 0; unit < bet_chips::UNIT_COUNT; ++unit) {
        if (counts[unit].sign() <= 0) continue;
        const auto per = bet_chips::denomCounts(counts[unit]);
        for (int d = 0; d < bet_chips::DENOM_COUNT; ++d) {
            auto& list = pileCoins[static_cast<std::size_t>(unit * bet_chips::DENOM_COUNT + d)];
            const auto denom = static_cast<bet_chips::Denom>(d);
            for (int k = 0; k < per[d]; ++k) {
                // A node is made only when all existing ones are in use. Going from 12 chips to 15
                // makes three more, and going down to 5 afterwards hides ten.
                if (used == pileNodes_.size()) {
                    Node* chip = engine().instantiate(coinObj, *totalCoin);
                    if (!chip) break;
                    // Pile chips are placed directly, so the template's mover is stopped to keep
                    // it from shifting them.
                    if (auto* mover = chip->getComponent<CMovingObject>()) mover->stop();
                    pileNodes_.push_back(chip);
                }
                Node* chip = pileNodes_[used++];
                if (!chip->activeSelf()) chip->setActive(true);
                showChip(chip, unit, d);
                const auto place = bet_chips::pilePlace(denom, k);
                chip->setLocalPosition({place.x, place.y, 0});
                chip->setSortingLayer(onTop ? "PokerUI" : "Coin");
                // The order grows with the position in the stack, so a later chip is drawn over
                // the one before it.
                chip->setSortingOrder(k);
                list.push_back(chip);
            }
        }
    }
    for (std::size_t i = used; i < pileNodes_.size(); ++i)
        if (pileNodes_[i]->activeSelf()) pileNodes_[i]->setActive(false);
    // The parent is left switched off, so the pile is prepared but does not appear until the
    // parent is activated. The chips' own active flags are set regardless of that.
    totalCoin->setActive(false);
}

// ---- texts ----

void GameManager::showSeatMoney(int seat) {
    // Seats run from 0 to 6. A number outside that range, a seat without a display or an empty
    // seat is ignored, so callers need not check first.
    if (seat < 0 || seat > 6 || !playerUIObj[seat] || !pokerManager->playerExist(seat)) return;
    playerUIObj[seat]->setMoney(WhaTooUtility::getMoneyTextBase(pokerManager->getPlayerMoney(seat)));
}

void GameManager::showPot() {
    if (totalMoney) totalMoney->setText(WhaTooUtility::getMoneyTextBase(pokerManager->getPlayMoney()));
}

void GameManager::markTurn(int seat) {
    for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s)
        if (PlayerUI* ui = playerUIObj[static_cast<std::size_t>(s)]) ui->setTurn(s == seat);
}

void GameManager::showMyLoss() {
    if (!myTotalMoney || !pokerManager->playerExist(0)) return;
    const Money lost = anteOf_[0] + pokerManager->getTotalPlayerBettingMoney(0);
    if (lost.sign() > 0) myTotalMoney->setText("-" + WhaTooUtility::getMoneyTextBase(lost));
}

void GameManager::showMyTotalBet() {
    if (!myTotalMoney || !pokerManager->playerExist(0)) return;
    // The seat's betting total leaves the ante out (the ante is the pot's, paid with its first
    // share), but the player counts it as part of what this hand has cost.
    myTotalMoney->setText(WhaTooUtility::getMoneyTextBase(anteOf_[0] + pokerManager->getTotalPlayerBettingMoney(0)));
}

}  // namespace velmora
