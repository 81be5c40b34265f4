/*
 * Runs one panel's advertisement offer: ask() stores the callbacks and tries at once through
 * attempt(), and on failure shows a line and starts the retry() task, which calls attempt() with
 * the same stored callbacks. Call giveUpAfter() before ask(), since ask() picks its line by
 * whether a limit is set.
 */
#include "shop/ad_offer.hpp"

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/log.hpp"

namespace velmora {

namespace {
// Below the offer's frame, near the bottom of the screen (every offer is a full-screen panel with its
// frame in the middle).
constexpr Vec3 kLinePlace{0, -400, 0};
}  // namespace

AdOffer& AdOffer::of(Node& panel) {
    if (auto* o = panel.getComponent<AdOffer>()) return *o;
    return panel.addComponent<AdOffer>();
}

bool AdOffer::ask(Show show, std::function<void()> reward, std::function<void()> shown) {
    show_ = std::move(show);
    reward_ = std::move(reward);
    shown_ = std::move(shown);
    if (attempt()) return true;
    say(giveUpSeconds_ > 0 ? giveUpNotice_ : "ad_none_available");
    // A second touch while the task runs replaces the callbacks but starts no second loop.
    if (!retry_.running()) retry_ = startTask(retry());
    return false;
}

void AdOffer::giveUpAfter(double seconds, std::string noticeKey, std::function<void()> withoutAd) {
    giveUpSeconds_ = seconds;
    giveUpNotice_ = std::move(noticeKey);
    withoutAd_ = std::move(withoutAd);
}

void AdOffer::onDisable() { quiet(); }

bool AdOffer::attempt() {
    if (!show_) return false;
    // The early-close callback can come after the panel is gone, so it holds a Ref and checks it;
    // a hidden panel gets no line.
    Ref<AdOffer> self(this);
    const bool on = show_(reward_, [self] {
        if (AdOffer* o = self.get(); o && o->node().activeInHierarchy()) o->say("ad_closed_early");
    });
    if (!on) return false;
    triedFor_ = 0;
    // A touch can succeed while an earlier loop is still waiting; left running, that loop would
    // bring up another advertisement.
    retry_.stop();
    quiet();
    if (shown_) shown_();
    return true;
}

Task AdOffer::retry() {
    for (;;) {
        co_await wait(ad_offer::RETRY_SECONDS);
        triedFor_ += ad_offer::RETRY_SECONDS;
        if (attempt()) co_return;
        // Only the pauses are counted: with a limit of 600 s and steps of 5 s, the 120th failed
        // retry reaches it.
        if (giveUpSeconds_ > 0 && triedFor_ >= giveUpSeconds_) {
            triedFor_ = 0;
            quiet();
            logInfo("no advertisement could be shown in {} s; the offer is given without one", giveUpSeconds_);
            // The action usually hides this panel, which stops this task: nothing may follow it.
            if (auto action = withoutAd_) action();
            co_return;
        }
    }
}

void AdOffer::say(const std::string& key) {
    Node* line = line_.get();
    if (!line) {
        line = engine().instantiate("Prefabs/AdNotice", node());
        if (!line) {
            logError("the advertisement notice template is missing");
            return;
        }
        line->setLocalPosition(kLinePlace);
        line_ = Ref<Node>(line);
    }
    if (Node* t = line->find("Text"))
        if (auto* text = t->getComponent<TextBase>()) text->setKey(key);
    line->setActive(true);
}

void AdOffer::quiet() {
    if (Node* line = line_.get()) line->setActive(false);
}

}  // namespace velmora
