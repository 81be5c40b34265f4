// The items during a hand at the table, played by touch the way a player would: the item panel and
// its free item, the pocket-card change, the sixth-card choice and the hidden change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "core/card_text.hpp"
#include "core/jokbo.hpp"
#include "data/tables/game_clock.hpp"
#include "shop/ad_offer.hpp"
#include "shop/item_store.hpp"
#include "support/fake_ads.hpp"
#include "table/betting_rules.hpp"
#include "table/card_pictures.hpp"
#include "table/game_ui_manager.hpp"
#include "table/table_anim.hpp"
#include "table/ui_betting.hpp"
#include "table/ui_item_use.hpp"
#include "table/ui_poker.hpp"
#include "table_fixture.hpp"

namespace velmora::testing_table {
namespace {

using testing_ads::ScopedFakeAds;

// The game's clock from a fixed day, running with the engine's (virtual) seconds.
class ScopedClock {
public:
    explicit ScopedClock(Engine& e) {
        Engine* p = &e;
        GameClock::startAt(LocalTime::fromCivil(2025, 1, 31, 10, 0, 0), [p] { return p->time(); });
    }
    ~ScopedClock() { GameClock::useDeviceClock(); }
};

Visit byHand(int room, const std::string& lang = "ko") {
    Visit v;
    v.room = room;
    v.policy = AutoplayPolicy::NONE;
    v.hands = 1000;
    v.lang = lang;
    return v;
}

TEST(TableFreeItem, OneItemForAnAdvertisementThenTenMinutesOfCoolDown) {
    for (const char* lang : {"ko", "en"}) {
        ScopedFakeAds ads(true, false);
        TableVisit visit(byHand(1, lang));
        visit.test().load("PlayScene");
        Engine& e = visit.engine();
        ScopedClock clock(e);
        GameManager* gm = GameManager::current();
        GameUIManager& ui = GameUIManager::Instance();
        const UI_GAME page = std::string(lang) == "ko" ? UI_GAME::STORE : UI_GAME::STORE_EN;
        e.runFor(3);
        const int before = GameData::Instance().game.myItem;

        ASSERT_EQ(e.touch("MyItem"), TouchResult::Clicked) << lang;
        ASSERT_TRUE(ui.isShown(page)) << lang << ": the panel of the system's language";
        EXPECT_FALSE(gm->ableToTouch);
        auto* store = ui.get_uipage<ItemStore>(page);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->adBtTexts->text(), tr("bt_view_ad"));
        EXPECT_EQ(store->myItem->text(), itemCountText(before));

        ASSERT_EQ(e.touch("FreeSlot"), TouchResult::Clicked);
        ASSERT_TRUE(ui.isShown(UI_GAME::POPUP_AD_VIEW));
        auto* confirm = ui.get_uipage<PopupADView>(UI_GAME::POPUP_AD_VIEW);
        EXPECT_EQ(confirm->tab_index, std::string(lang) == "ko" ? 4 : 1) << lang;
        EXPECT_EQ(confirm->content_index, 4);
        ASSERT_EQ(e.touch("PopupADView/bt_ok"), TouchResult::Clicked);
        ASSERT_EQ(ads.primary->shows.size(), 1u);
        e.runFor(0.5);
        EXPECT_TRUE(ui.isShown(UI_GAME::POPUP_AD_VIEW)) << "open until the reward";
        ads.primary->reward();
        ads.primary->close();
        e.runFor(0.1);
        EXPECT_FALSE(ui.isShown(UI_GAME::POPUP_AD_VIEW));
        EXPECT_TRUE(ui.isShown(page)) << "the item panel stays";
        EXPECT_EQ(GameData::Instance().game.myItem, before + 1);
        // The panel's count and the table's show the new count together, at once.
        EXPECT_EQ(store->myItem->text(), itemCountText(before + 1)) << lang;
        EXPECT_EQ(gm->ui_Poker->myItem->text(), itemCountText(before + 1)) << lang;
        // The ten minutes count down like every timed reward: 09:59 from the payment's frame on.
        EXPECT_EQ(store->adBtTexts->text(), "09:59") << lang;
        e.runFor(1.0);
        EXPECT_EQ(store->adBtTexts->text(), "09:58") << lang;
        EXPECT_EQ(store->myItem->text(), itemCountText(before + 1));

        // Cooling down: the free slot opens nothing.
        EXPECT_EQ(e.touch("FreeSlot"), TouchResult::Clicked);
        EXPECT_FALSE(ui.isShown(UI_GAME::POPUP_AD_VIEW));
        ASSERT_EQ(e.touch("bt_exit"), TouchResult::Clicked);
        EXPECT_FALSE(ui.isShown(page));
        EXPECT_TRUE(gm->ableToTouch);

        const auto uses = ofEvent(visit.lines(), "item_use");
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0]["kind"], "freeItem");
        EXPECT_EQ(uses[0]["before"], before);
        EXPECT_EQ(uses[0]["after"], before + 1);
    }
}

// The line under an offer pop-up of the table: its text key, empty when none is shown.
std::string adNoticeKey(UI_GAME page) {
    Node* panel = GameUIManager::Instance().get_uipage(page);
    Node* line = panel ? panel->findDeep("AdNotice") : nullptr;
    if (!line || !line->activeInHierarchy()) return "";
    return line->findDeep("Text")->getComponent<TextBase>()->key();
}

TEST(TableFreeItem, WithoutAnAdvertisementTheConfirmationStaysSaysSoAndNothingIsPaid) {
    ScopedFakeAds ads(false, false);
    TableVisit visit(byHand(1));
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    e.runFor(3);
    const auto saved = GameData::Instance().adTime.adTime4;
    const int before = GameData::Instance().game.myItem;
    ASSERT_EQ(e.touch("MyItem"), TouchResult::Clicked);
    ASSERT_EQ(e.touch("FreeSlot"), TouchResult::Clicked);
    ASSERT_EQ(e.touch("PopupADView/bt_ok"), TouchResult::Clicked);
    e.runFor(2);
    EXPECT_TRUE(GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW));
    EXPECT_EQ(adNoticeKey(UI_GAME::POPUP_AD_VIEW), "ad_none_available");
    EXPECT_EQ(GameData::Instance().game.myItem, before);
    EXPECT_EQ(GameData::Instance().adTime.adTime4, saved);
    // Cancel closes only the confirmation.
    ASSERT_EQ(e.touch("PopupADView/bt_cancel"), TouchResult::Clicked);
    EXPECT_FALSE(GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW));
    EXPECT_TRUE(GameUIManager::Instance().isShown(UI_GAME::STORE));
}

TEST(TableFreeItem, TheGameKeepsTryingAndAnAdvertisementClosedEarlyReturnsToTheConfirmationWithAWord) {
    ScopedFakeAds ads(false, false);
    TableVisit visit(byHand(1));
    visit.test().load("PlayScene");
    Engine& e = visit.engine();
    e.runFor(3);
    const int before = GameData::Instance().game.myItem;
    ASSERT_EQ(e.touch("MyItem"), TouchResult::Clicked);
    ASSERT_EQ(e.touch("FreeSlot"), TouchResult::Clicked);
    ASSERT_EQ(e.touch("PopupADView/bt_ok"), TouchResult::Clicked);
    EXPECT_EQ(adNoticeKey(UI_GAME::POPUP_AD_VIEW), "ad_none_available");
    // The fallback network fills from now on: the next attempt shows its advertisement.
    ads.fallback->fill = true;
    e.runFor(ad_offer::RETRY_SECONDS * 2 + 0.1);
    ASSERT_EQ(ads.fallback->shows.size(), 1u);
    EXPECT_EQ(adNoticeKey(UI_GAME::POPUP_AD_VIEW), "");
    ads.fallback->close();  // before its reward
    e.runFor(1);
    ASSERT_TRUE(GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW));
    EXPECT_EQ(adNoticeKey(UI_GAME::POPUP_AD_VIEW), "ad_closed_early");
    EXPECT_EQ(GameData::Instance().game.myItem, before);
    // Watched to the end the second time, it pays.
    ASSERT_EQ(e.touch("PopupADView/bt_ok"), TouchResult::Clicked);
    ASSERT_EQ(ads.fallback->shows.size(), 2u);
    ads.fallback->reward();
    ads.fallback->close();
    e.runFor(0.5);
    EXPECT_FALSE(GameUIManager::Instance().isShown(UI_GAME::POPUP_AD_VIEW));
    EXPECT_EQ(GameData::Instance().game.myItem, before + 1);
}

// A visit played by hand through the item offers. The helpers play the hand on (call, Next) until
// the wanted moment, touching only what a player would.
struct Items : ::testing::Test {
    std::unique_ptr<ScopedFakeAds> ads;
    std::unique_ptr<TableVisit> visit;
    GameManager* gm = nullptr;

    void open(int items, int room = 1) {
        // The last visit and its networks go first: both restore the run's defaults as they go.
        visit.reset();
        ads.reset();
        ads = std::make_unique<ScopedFakeAds>(true, false);
        visit = std::make_unique<TableVisit>(byHand(room));
        GameData::Instance().game.myItem = items;
        visit->test().load("PlayScene");
        gm = GameManager::current();
        ASSERT_NE(gm, nullptr);
    }
    Engine& e() { return visit->engine(); }
    GameUIManager& ui() { return GameUIManager::Instance(); }
    UI_ItemUse* panel() { return ui().get_uipage<UI_ItemUse>(UI_GAME::ITEM_USE_UI); }
    bool offered(const char* kind) { return gm->itemUseOpenNow() && gm->itemUseKind() == kind; }
    int items() const { return GameData::Instance().game.myItem; }
    // The text of the object `name` below `parent` (its own or the first below it), as drawn.
    static std::string textIn(Node* parent, std::string_view name) {
        Node* n = parent ? parent->findDeep(name) : nullptr;
        TextBase* t = n ? textOf(n) : nullptr;
        return t ? t->plainText() : "(no text " + std::string(name) + ")";
    }

    // Plays on (calling, going on after results) until `done` holds; false on a time-out.
    bool playUntil(const std::function<bool()>& done, double seconds = 3000) {
        return e().runUntil(
            [&] {
                if (done()) return true;
                if (gm->waitingForNext())
                    e().touch("Next");
                else if (gm->waitingForHumanBet() && gm->ui_BettingButton->anyEnabled())
                    e().touch(std::string("BettingButton/") + std::string(betButtonObjectName(BetButton::CALL)));
                return false;
            },
            seconds);
    }
    // A touch on a card, as a player's; the controller sees it on the next frame.
    void touchCard(CardPicture* c) {
        e().touchAt(gm->cardNode(c)->position().xy());
        e().runFrames(1);
    }
    // Every card of the hand is in exactly one place: the deck, a seat, or put aside by an exchange.
    void expectEveryCardOnce(const std::string& when) {
        std::multiset<const CardPicture*> seen;
        const DeckCardsClass& deck = gm->driver->deck();
        for (int i = 0; i < deck.getDeckCardCount(); ++i) seen.insert(deck.getDeckCard(i));
        std::set<const CardPicture*> board;
        for (int s = 0; s < PokerInfo::PLAYER_COUNT; ++s) {
            if (!gm->pokerManager->playerExist(s)) continue;
            for (CardPicture* c : gm->pokerManager->getPlayerPoketCardList(s)) seen.insert(c);
            const auto& all = gm->pokerManager->getPlayerCardList(s);
            const auto& pocket = gm->pokerManager->getPlayerPoketCardList(s);
            for (CardPicture* c : all)
                if (std::find(pocket.begin(), pocket.end(), c) == pocket.end()) board.insert(c);
        }
        for (const CardPicture* c : board) seen.insert(c);
        std::set<std::pair<int, int>> faces;
        for (const CardPicture* c : seen) {
            EXPECT_EQ(seen.count(c), 1u) << when << ": " << cardText(c->card) << " is in two places";
            faces.insert({c->card.number, static_cast<int>(c->card.pae_type)});
        }
        EXPECT_EQ(faces.size(), seen.size()) << when << ": two card objects show the same face";
    }
    // The ranking has seen the seat's current cards.
    void expectRankingOfCurrentCards(const std::string& when) {
        std::vector<Card> cards;
        for (const CardPicture* c : gm->pokerManager->getPlayerCardList(0)) cards.push_back(c->card);
        EXPECT_EQ(gm->pokerManager->getPlayerJokBo(0), JokBo::jokBoCheck(cards).jokBo) << when;
    }
};

// The pocket-card change by item count: with none, the offer opens the item panel and spends
// nothing; with one, one card or both change for the one item.
TEST_F(Items, PocketCardChangeByItemCount) {
    struct Case {
        int items;
        int cards;  // pocket cards selected
        bool changes;
    };
    for (const Case c : {Case{0, 1, false}, Case{1, 1, true}, Case{1, 2, true}}) {
        const std::string label = std::to_string(c.items) + " items, " + std::to_string(c.cards) + " cards";
        open(c.items);
        ASSERT_TRUE(playUntil([&] { return offered("myCardChange1"); })) << label;
        const auto pocketBefore = gm->pokerManager->getPlayerPoketCardList(0);
        ASSERT_EQ(pocketBefore.size(), 2u);
        ASSERT_EQ(e().touch("MyCardChange1"), TouchResult::Clicked);
        if (!c.changes) {
            EXPECT_TRUE(gm->storeOpen()) << label;
            EXPECT_TRUE(offered("myCardChange1")) << label << ": the offer stands again";
            EXPECT_NE(gm->poker_state, GameManager::POKER_STATUS::POKET_CARD_CHANGE);
            EXPECT_EQ(items(), 0);
            continue;
        }
        EXPECT_EQ(gm->poker_state, GameManager::POKER_STATUS::POKET_CARD_CHANGE);
        EXPECT_EQ(items(), c.items) << label << ": nothing spent before OK";
        // OK with nothing selected looks disabled and takes no touch.
        EXPECT_EQ(e().touch("MyCardChangeBT/bt_ok"), TouchResult::Disabled);
        EXPECT_TRUE(panel()->myCardChangeBT->activeSelf());
        for (int i = 0; i < c.cards; ++i) touchCard(pocketBefore[static_cast<std::size_t>(i)]);
        ASSERT_EQ(gm->changeCards.size(), static_cast<std::size_t>(c.cards)) << label;
        EXPECT_TRUE(gm->changeCards[0]->changeShown());
        ASSERT_EQ(e().touch("MyCardChangeBT/bt_ok"), TouchResult::Clicked);
        EXPECT_EQ(items(), c.items - 1) << label;
        e().runFor(2);
        const auto& pocket = gm->pokerManager->getPlayerPoketCardList(0);
        ASSERT_EQ(pocket.size(), 2u);
        if (c.cards == 1) {
            EXPECT_EQ(pocket[0], pocketBefore[1]) << "the kept card stays first";
            EXPECT_NE(pocket[1], pocketBefore[0]);
            // After the re-layout the new card lies to the right of the kept one.
            EXPECT_GT(gm->cardNode(pocket[1])->position().x, gm->cardNode(pocket[0])->position().x);
        } else {
            for (CardPicture* p : pocket)
                EXPECT_EQ(std::count(pocketBefore.begin(), pocketBefore.end(), p), 0) << label;
        }
        for (CardPicture* p : pocket) EXPECT_FALSE(p->changeShown());
        expectEveryCardOnce(label);
        expectRankingOfCurrentCards(label);
        const auto lines = visit->lines();
        const auto uses = ofEvent(lines, "item_use");
        ASSERT_EQ(uses.size(), 1u);
        EXPECT_EQ(uses[0]["kind"], "myCardChange1");
        EXPECT_EQ(uses[0]["before"], c.items);
        EXPECT_EQ(uses[0]["after"], c.items - 1);
        const auto ex = ofEvent(lines, "exchange");
        ASSERT_EQ(ex.size(), 1u);
        EXPECT_EQ(ex[0]["out"].size(), static_cast<std::size_t>(c.cards));
        EXPECT_EQ(ex[0]["in"].size(), static_cast<std::size_t>(c.cards));
        EXPECT_EQ(GameData::Instance().game.myItem, c.items - 1);
        EXPECT_FALSE(gm->itemUseOpenNow()) << "the offer is not made again in the hand";
    }
}

TEST_F(Items, ABetDuringAnOpenSelectionSpendsNothing) {
    open(3);
    ASSERT_TRUE(playUntil([&] { return offered("myCardChange1"); }));
    ASSERT_EQ(e().touch("MyCardChange1"), TouchResult::Clicked);
    CardPicture* first = gm->pokerManager->getPlayerPoketCardList(0)[0];
    // The computer seats keep betting while the player selects; the player's turn comes.
    ASSERT_TRUE(e().runUntil([&] { return gm->waitingForHumanBet() || gm->waitingForNext(); }, 300));
    ASSERT_TRUE(gm->waitingForHumanBet()) << "the hand should reach the player's turn";
    EXPECT_TRUE(gm->ui_BettingButton->anyEnabled()) << "the turn's buttons work during a selection";
    touchCard(first);
    ASSERT_EQ(gm->changeCards.size(), 1u);
    ASSERT_EQ(e().touch(std::string("BettingButton/") + std::string(betButtonObjectName(BetButton::CALL))),
              TouchResult::Clicked);
    e().runFor(1);
    EXPECT_FALSE(gm->itemUseOpenNow());
    EXPECT_EQ(items(), 3);
    EXPECT_TRUE(ofEvent(visit->lines(), "item_use").empty());
    EXPECT_TRUE(ofEvent(visit->lines(), "exchange").empty());
    EXPECT_TRUE(first->changeShown()) << "the abandoned mark stays until the panel opens again";
}

// The sixth-card choice by item count, its confirmation rule, and the hidden change after it.
TEST_F(Items, SixthCardChoiceAndTheHiddenChange) {
    open(1);
    ASSERT_TRUE(playUntil([&] { return offered("myCardChoice1"); }));
    // One item is not enough: the item panel opens and nothing is spent.
    ASSERT_EQ(e().touch("MyCardChange3"), TouchResult::Clicked);
    EXPECT_TRUE(gm->storeOpen());
    EXPECT_EQ(items(), 1);
    EXPECT_TRUE(offered("myCardChoice1"));
    ASSERT_EQ(e().touch("NewStore/bt_exit"), TouchResult::Clicked);

    // Before the choice is bought the offer says that the items pay for the look.
    EXPECT_EQ(textIn(panel()->myCardChange3, "note"), tr("ui_card_choice_note"));
    GameData::Instance().game.myItem = 2;
    ASSERT_EQ(e().touch("MyCardChange3"), TouchResult::Clicked);
    EXPECT_EQ(items(), 0) << "two items leave none";
    EXPECT_TRUE(gm->is6thChoiceItemUse);
    ASSERT_EQ(gm->poker_state, GameManager::POKER_STATUS::CARD_6TH_CHOICE);
    ASSERT_EQ(gm->choiceCards.size(), 2u);
    EXPECT_TRUE(gm->choice6thUI->activeSelf());
    EXPECT_FALSE(gm->ui_BettingButton->anyEnabled()) << "no bet while choosing";
    expectEveryCardOnce("two cards offered");

    const auto pocket = gm->pokerManager->getPlayerPoketCardList(0);
    // Until the selection pairs a new card with one of the player's, OK looks disabled (and takes no
    // touch) and the hint says what is missing.
    const auto onOffer = gm->choiceCards;
    struct Step {
        CardPicture* touched;
        const char* hintKey;
        bool ok;
    };
    for (const Step st :
         {Step{nullptr, "ui_card_choice_hint", false}, Step{onOffer[0], "ui_card_choice_hint_mine", false},
          Step{onOffer[1], "ui_card_choice_hint_mine", false},
          Step{pocket[0], "ui_card_choice_hint_mine", false},  // two new cards for one
          Step{onOffer[1], "ui_card_choice_hint_ready", true}, Step{onOffer[0], "ui_card_choice_hint_new", false},
          Step{onOffer[0], "ui_card_choice_hint_ready", true}}) {
        if (st.touched) touchCard(st.touched);
        EXPECT_EQ(textIn(panel()->myCardChoiceBT, "hint"), tr(st.hintKey)) << st.hintKey;
        auto* ok = panel()->myCardChoiceBT->find("bt_ok")->getComponent<Button>();
        EXPECT_EQ(ok->interactable(), st.ok) << st.hintKey;
        if (!st.ok) {
            EXPECT_EQ(e().touch("MyCardChoiceBT/bt_ok"), TouchResult::Disabled) << st.hintKey;
            EXPECT_EQ(gm->poker_state, GameManager::POKER_STATUS::CARD_6TH_CHOICE) << "still choosing";
        }
    }
    ASSERT_EQ(e().touch("MyCardChoiceBT/bt_ok"), TouchResult::Clicked);
    CardPicture* taken = onOffer[0];
    CardPicture* left = onOffer[1];
    e().runFor(2);
    // The card not taken lies face down on the deck again.
    EXPECT_TRUE(left->isSame_image(card_pictures::CARD_BACK)) << left->pictureName();
    const Vec2 at = gm->cardNode(left)->position().xy() - gm->deckCardSlot.xy();
    EXPECT_LT(std::abs(at.x) + std::abs(at.y), 0.01f) << "the card not taken lies on the deck slot";
    const auto& now = gm->pokerManager->getPlayerPoketCardList(0);
    EXPECT_EQ(std::count(now.begin(), now.end(), taken), 1);
    EXPECT_EQ(std::count(now.begin(), now.end(), pocket[0]), 0);
    EXPECT_EQ(gm->pokerManager->getPlayerCardList(0).size(), 6u);
    expectEveryCardOnce("after the choice");
    expectRankingOfCurrentCards("after the choice");
    EXPECT_TRUE(gm->ui_BettingButton->anyEnabled()) << "back to betting on the player's turn";

    // The hidden change: offered now, paid by an advertisement, opened by its reward.
    ASSERT_TRUE(gm->ui_Poker->hidenChangeObj->activeSelf());
    ASSERT_EQ(e().touch("HidenChange"), TouchResult::Clicked);
    ASSERT_EQ(e().touch("PopupHidenChange/ad_view"), TouchResult::Clicked);
    ASSERT_EQ(ads->primary->shows.size(), 1u);
    EXPECT_FALSE(gm->isHidenChangeAd);
    ads->primary->reward();
    ads->primary->close();
    e().runFor(0.1);
    EXPECT_TRUE(gm->isHidenChangeAd);
    EXPECT_FALSE(ui().isShown(UI_GAME::POPUP_HIDEN_CHANGE));
    EXPECT_FALSE(gm->ui_Poker->hidenChangeObj->activeSelf());
    ASSERT_TRUE(offered("myCardChoice2"));
    EXPECT_TRUE(panel()->myCardChoiceBT->activeSelf());
    ASSERT_EQ(gm->choiceCards.size(), 2u);
    expectEveryCardOnce("hidden change offered");
    // Cancelled: nothing changes, and no further hidden change is offered in the hand.
    ASSERT_EQ(e().touch("MyCardChoiceBT/bt_cancel"), TouchResult::Clicked);
    e().runFor(1);
    EXPECT_FALSE(gm->ui_Poker->hidenChangeObj->activeSelf());
    EXPECT_TRUE(gm->choiceCards.empty());
    EXPECT_EQ(items(), 0);
    expectEveryCardOnce("hidden change cancelled");
    const auto uses = ofEvent(visit->lines(), "item_use");
    ASSERT_EQ(uses.size(), 2u);
    EXPECT_EQ(uses[0]["kind"], "myCardChoice1");
    EXPECT_EQ(uses[1]["kind"], "hidenChange");
    EXPECT_EQ(ofEvent(visit->lines(), "exchange").size(), 1u);
}

// Whole visits with the autoplay taking every offer: the item counts of the log follow from one use
// to the next, every exchange gives as many cards as it takes and never brings back a card of the
// hand, and a win with a hidden change does not count towards the interstitials.
TEST(TableItemsAutoplay, CountsFollowExchangesBalanceAndHiddenChangeWinsAreNotCounted) {
    testing_ads::ScopedDesktopAds ads(*parseAdsMode("fill"));
    Visit v;
    v.room = 5;  // an interstitial after every second counted win
    v.hands = 40;
    v.policy = AutoplayPolicy::AI;
    v.items = ItemPolicy::ALWAYS;
    v.money = "100000000000000";
    TableVisit visit(v);
    GameData::Instance().game.myItem = 40;
    AdAutoWatch::install(AdWatch::TO_END);
    ASSERT_TRUE(visit.play());
    const auto lines = visit.lines();
    const std::map<std::string, int> price = {
        {"myCardChange1", 1}, {"myCardChoice1", 2}, {"hidenChange", 0}, {"freeItem", -1}};
    int items = 40, exchanges = 0, counted = 0, hidden = 0;
    bool hiddenThisHand = false;
    std::set<std::string> dealt;  // the cards seen in this hand
    for (const auto& l : lines) {
        const std::string ev = l["ev"];
        if (ev == "hand_start") {
            hiddenThisHand = false;
            dealt.clear();
        } else if (ev == "deal" || ev == "board") {
            dealt.insert(l["card"].get<std::string>());
        } else if (ev == "item_use") {
            const std::string kind = l["kind"];
            ASSERT_TRUE(price.count(kind)) << kind;
            EXPECT_EQ(l["before"], items) << kind << " at " << l["t"];
            items -= price.at(kind);
            EXPECT_EQ(l["after"], items) << kind << " at " << l["t"];
            if (kind == "hidenChange") {
                hiddenThisHand = true;
                ++hidden;
            }
        } else if (ev == "exchange") {
            ++exchanges;
            ASSERT_EQ(l["out"].size(), l["in"].size());
            EXPECT_GE(l["in"].size(), 1u);
            for (const auto& c : l["out"]) EXPECT_TRUE(dealt.count(c.get<std::string>())) << c << " was not held";
            for (const auto& c : l["in"]) {
                EXPECT_FALSE(dealt.count(c.get<std::string>())) << c << " came twice in one hand";
                dealt.insert(c.get<std::string>());
            }
        } else if (ev == "result") {
            const auto& w = l["winners"];
            if (std::find(w.begin(), w.end(), 0) != w.end() && !hiddenThisHand) ++counted;
        }
    }
    EXPECT_EQ(GameData::Instance().game.myItem, items);
    EXPECT_GE(exchanges, 5) << "the visit should use its items";
    EXPECT_GE(hidden, 1) << "the visit should watch a hidden change";
    EXPECT_EQ(static_cast<int>(ofEvent(lines, "interstitial").size()), counted / 2);
}

}  // namespace
}  // namespace velmora::testing_table
