/*
 * Runs the three lucky box panels: the choice of a box, the confirmation and the paid result. The
 * panels share no pointers; they meet in GameData, where adTime2 belongs to the money box and
 * adTime3 to the item box, and they report touches through callbacks set by their owner. LuckyBox
 * only reads those end times, while LuckyBoxResult writes them together with the prize. Filling
 * the result panel is what pays, so its setData() must run once for each reward.
 */
#include "lobby/lucky_box.hpp"

#include <cmath>

#include "core/whatoo_utility.hpp"
#include "data/game_data.hpp"
#include "data/run_log.hpp"
#include "data/sound_manager.hpp"
#include "data/tables/analytics.hpp"
#include "data/tables/cool_down.hpp"
#include "data/tables/game_clock.hpp"
#include "data/tables/game_info.hpp"
#include "data/tables/loby_info.hpp"
#include "data/tables/utility.hpp"
#include "engine/engine.hpp"
#include "engine/language_table.hpp"
#include "engine/registry.hpp"
#include "lobby/lobby_panel.hpp"
#include "lobby/lobby_rules.hpp"
#include "shop/item_store.hpp"

namespace velmora {

namespace {
RegisterComponent<LuckyBox> registerLuckyBox{"LuckyBox"};
RegisterComponent<LuckyBoxAD> registerLuckyBoxAD{"LuckyBoxAD"};
RegisterComponent<LuckyBoxResult> registerLuckyBoxResult{"LuckyBoxResult"};

using lobby_panel::CANCEL;
using lobby_panel::CLICK;

// Text that cannot be parsed as money counts as 0 here.
Money savedMoney() { return Money::parseOr(GameData::Instance().game.gameMoney, Money(0)); }
std::string itemText(long long n) { return itemCountText(n); }

// Puts the prize into the translated sentence in place of the seven characters of "{prize}"; a
// translation without that mark is shown unchanged.
std::string upTo(const std::string& prize) {
    std::string text = tr("lucky_up_to");
    if (auto p = text.find("{prize}"); p != std::string::npos) text.replace(p, 7, prize);
    return text;
}

// This pairing must match the fields LuckyBoxResult::setData writes, or a prize would start the
// cool-down of the other box.
const std::string& coolDownField(int box) {
    const GameData::AdTime& a = GameData::Instance().adTime;
    return box == 0 ? a.adTime2 : a.adTime3;
}

// The labels are refreshed every frame but their text changes far less often, so an equal text is
// not set again.
void setIfChanged(TextBase* t, const std::string& text) {
    if (t && t->text() != text) t->setText(text);
}

// Counts a shown number from `from` to `to` at a constant speed that reaches `to` after COUNT_UP
// seconds, advanced by each frame's duration; each frame shows the whole part.
Task countUp(TextBase* text, Money from, Money to, bool money) {
    // Only item counts go through stoll. They start as int values, so they fit; money stays in
    // Money all the way.
    auto show = [text, money](const Money& m) {
        text->setText(money ? WhaTooUtility::getMoneyTextBase(m) : itemText(std::stoll(m.str())));
    };
    // A target of 10^19 or more is shown at once.
    if (to >= Money::parseOr("10000000000000000000", Money(0)) || to <= from) {
        // A target that is not above the start has nothing to count either, so it appears without
        // waiting a frame.
        show(to);
        co_return;
    }
    // Money is multiplied by a whole number of millionths instead of a double. From 1000 to 5000
    // after 0.5 of 2.0 seconds, part is 250000 and the text shows 1000 + 4000 * 250000 / 1000000 =
    // 2000.
    constexpr long long kSteps = 1'000'000;
    const Money diff = to - from;
    double elapsed = 0;
    show(from);
    while (true) {
        co_await nextFrame();
        elapsed += Engine::current().deltaTime();
        // Leaving before the division keeps part below kSteps, so no frame overshoots the target.
        if (elapsed >= lucky_timing::COUNT_UP) break;
        const auto part = static_cast<long long>(elapsed / lucky_timing::COUNT_UP * kSteps);
        show(from + diff * Money(part) / Money(kSteps));
    }
    // The exact target is set last, since the final frame inside the loop showed a little less.
    show(to);
}
}  // namespace

// ---- LuckyBox ----

void LuckyBox::awake() {
    myItem = lobby_panel::textNamed(*this, "myItem");
    myMoney = lobby_panel::textNamed(*this, "myMoney");
    lucky_money = lobby_panel::textNamed(*this, "lucky_money");
    lucky_item = lobby_panel::textNamed(*this, "lucky_item");
    money_bt = lobby_panel::textNamed(*this, "money_bt");
    itme_bt = lobby_panel::textNamed(*this, "itme_bt");
    for (int i = 0; i < 2; ++i)
        if (auto* bt = findComponent<Button>("Box" + std::to_string(i))) bt->onClick([this, i] { on_touch_lucky(i); });
    // The 1 is handed on as the index with which the item panel is opened.
    onClickWithSound(*this, "MyItem", CLICK, [this] {
        if (callback_on_touch) callback_on_touch("store", 1);
    });
    // The plus on the money counter asks for more money: the money box, like touching it.
    if (auto* bt = findComponent<Button>("money_plate")) bt->onClick([this] { on_touch_lucky(0); });
    onClickWithSound(*this, "bt_exit", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("exit", 0);
    });
}

void LuckyBox::setData() {
    lobby_panel::setText(myItem, itemText(GameData::Instance().game.myItem));
    lobby_panel::setText(myMoney, WhaTooUtility::getMoneyTextBase(savedMoney()));
    // Under each box its largest prize, said to be the most it can pay, not what it pays.
    lobby_panel::setText(lucky_money, upTo(WhaTooUtility::getMoneyTextBase(Money(LobyInfo::LUCKY_MONEY.back()))));
    // Both top prizes are read from the last entry of their table, so the largest prize has to
    // stay at the end.
    lobby_panel::setText(lucky_item, upTo(itemText(LobyInfo::getItem.back())));
    refreshLabels();
}

void LuckyBox::update(float) { refreshLabels(); }

// coolDownText gives no text once the wait is over, so the missing text is what marks a box as
// ready. Touch check and label use the same function and therefore agree.
bool LuckyBox::ready(int index) { return !coolDownText(coolDownField(index), GameClock::nowPrecise()).has_value(); }

void LuckyBox::on_touch_lucky(int index) {
    if (!ready(index)) return;  // a box still cooling down takes no touch
    SoundManager::Instance().Play(CLICK);
    if (callback_on_touch) callback_on_touch("select", index);
}

void LuckyBox::refreshLabels() {
    const double now = GameClock::nowPrecise();
    const std::string readyText = tr("bt_view_ad");
    // During a cool-down the label shows the remaining time; without one it falls back to the
    // prompt to view the advertisement.
    setIfChanged(money_bt, coolDownText(coolDownField(0), now).value_or(readyText));
    setIfChanged(itme_bt, coolDownText(coolDownField(1), now).value_or(readyText));
}

// ---- LuckyBoxAD ----

void LuckyBoxAD::awake() {
    onClickWithSound(*this, "bt_ok", CLICK, [this] {
        if (callback_on_touch) callback_on_touch("ad_view", index);
    });
    onClickWithSound(*this, "bt_cancel", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch("cancel", index);
    });
}

// The box is remembered here because both buttons send it back with their answer, and the callback
// needs it to know which prize to pay.
void LuckyBoxAD::setData(int box) { index = box; }

// ---- LuckyBoxResult ----

void LuckyBoxResult::awake() {
    myItem = lobby_panel::textNamed(*this, "myItem");
    myMoney = lobby_panel::textNamed(*this, "myMoney");
    count = lobby_panel::textNamed(*this, "count");
    itemImg = find("itemImg");
    centerImg = find("Image");
    onClickWithSound(*this, "bt_exit", CANCEL, [this] {
        if (callback_on_touch) callback_on_touch();
    });
}

// Draws the prize, changes the records in memory, starts the animations and then saves. The
// count-up is display only: closing the panel early does not change what was paid.
void LuckyBoxResult::setData(int index) {
    GameData& gd = GameData::Instance();
    const LocalTime now = GameClock::now();
    // The old amounts are taken before anything is paid, as they are the starting points of the
    // count-up.
    const Money oldMoney = savedMoney();
    const int oldItems = gd.game.myItem;
    lobby_panel::setText(myItem, itemText(oldItems));
    lobby_panel::setText(myMoney, WhaTooUtility::getMoneyTextBase(oldMoney));
    std::string prize;
    if (index == 1) {
        const int items =
            LobyInfo::getItem[static_cast<std::size_t>(Utility::getRandom(static_cast<int>(LobyInfo::getItem.size())))];
        prize = std::to_string(items);
        lobby_panel::setText(count, "+" + itemCountText(items));
        if (itemImg) itemImg->setActive(true);
        gd.game.myItem += items;
        // The wait runs from the time the prize is paid, not from the touch on the box.
        gd.adTime.adTime3 = coolDownEnd(now, GameInfo::luckyCoolTime2);
        // countUp uses its text without a check, so it is started only if the text was found; the
        // items are paid either way.
        if (myItem) startTask(countUp(myItem, Money(oldItems), Money(gd.game.myItem), false));
        Utility::LogAnalyticsEvent(AnalyticsEvents::AD_LUCKY_ITEM);
    } else {
        const Money won(
            LobyInfo::LUCKY_MONEY[static_cast<std::size_t>(lobby_rules::luckyMoneyIndex(&Utility::getRandom))]);
        prize = won.str();
        lobby_panel::setText(count, "+" + WhaTooUtility::getMoneyTextBase(won));
        if (itemImg) itemImg->setActive(false);
        // The sum is limited before it is stored, and the count-up aims at the stored amount so
        // that display and record end equal.
        const Money newMoney = Money::atMostCeiling(oldMoney + won);
        gd.game.gameMoney = newMoney.str();
        gd.adTime.adTime2 = coolDownEnd(now, GameInfo::luckyCoolTime1);
        if (myMoney) startTask(countUp(myMoney, oldMoney, newMoney, true));
        Utility::LogAnalyticsEvent(AnalyticsEvents::AD_LUCKY_MONEY);
    }
    // The log takes the prize as a plain number, not the formatted text from the panel.
    RunLog::write("lucky_box",
                  {{"box", index}, {"prize", prize}, {"gameMoney", gd.game.gameMoney}, {"myItem", gd.game.myItem}});
    // Prize and cool-down are saved in one call. Saving the prize alone would let the box be ready
    // again after a restart.
    lobby_panel::saveRecords({GameData::GAME, GameData::AD_TIME});

    if (centerImg) {
        using namespace lucky_timing;
        Tweens& tw = engine().tweens();
        // A pop still running from an earlier opening would fight over the scale, so it is stopped
        // before the start scale is set.
        tw.killOwned(*centerImg);
        centerImg->setLocalScale({POP_START, POP_START, 1});
        // The steps follow each other: from 0.3 up to 1.2 in 0.3 seconds, down to 0.9 in 0.2 and
        // to 1 in 0.2, which makes 0.7 seconds in all.
        tw.sequence(centerImg)
            .append(tw.scale(*centerImg, {POP_OVER, POP_OVER, 1}, POP_OVER_TIME))
            .append(tw.scale(*centerImg, {POP_UNDER, POP_UNDER, 1}, POP_UNDER_TIME))
            .append(tw.scale(*centerImg, {1, 1, 1}, POP_REST_TIME));
    }
    SoundManager::Instance().Play("jekpot_open");
}

}  // namespace velmora
