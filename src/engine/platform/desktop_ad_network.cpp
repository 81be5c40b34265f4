/*
 * Simulates an advertising network with timers on engine objects. Loads and initialisation run as
 * tasks on a host object under the persistent root, while the countdown runs on the
 * advertisement's own object and so ends with it. A load leads to a held flag for its kind, show()
 * turns that flag into an object on screen, and closeAd() removes the object and reports the
 * close. The reward goes out either as the countdown ends or from a host task after the close,
 * depending on the fill settings.
 */
#include "engine/platform/desktop_ad_network.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/engine.hpp"
#include "engine/graphics.hpp"
#include "engine/language_table.hpp"
#include "engine/log.hpp"
#include "engine/ui.hpp"

namespace velmora {

// Matches the whole text, and the numbered modes must be numeric to their last character. "fail-3"
// gives primary.failFirst = 3 and leaves the fallback at its defaults, while "fail-" and "fail-3x"
// give nothing.
std::optional<AdsMode> parseAdsMode(std::string_view text) {
    AdsMode m;
    if (text == "fill") return m;
    if (text == "primary-empty") {
        m.primary.never = true;
        return m;
    }
    if (text == "none") {
        m.primary.never = m.fallback.never = true;
        return m;
    }
    constexpr std::string_view late = "late-reward-";
    if (text.substr(0, late.size()) == late) {
        const std::string_view s = text.substr(late.size());
        // Plain decimal seconds ("2.5"), read with strtod on a copy: the browser build's standard
        // library has no from_chars for doubles.
        const bool plain = !s.empty() && s.find_first_not_of("0123456789.") == std::string_view::npos;
        const std::string copy(s);
        char* end = nullptr;
        const double v = plain ? std::strtod(copy.c_str(), &end) : -1;
        // The end check rejects what the character filter lets through: for "1.2.3" strtod stops
        // at the second dot, and for "." it converts nothing.
        if (plain && end == copy.c_str() + copy.size() && std::isfinite(v) && v >= 0 && v <= 3600) {
            m.primary.rewardAfterClose = m.fallback.rewardAfterClose = v;
            return m;
        }
        return std::nullopt;
    }
    constexpr std::string_view fail = "fail-";
    if (text.substr(0, fail.size()) == fail) {
        const std::string_view n = text.substr(fail.size());
        int v = 0;
        auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), v);
        if (!n.empty() && ec == std::errc{} && p == n.data() + n.size() && v >= 0 && v <= 1000) {
            m.primary.failFirst = v;
            return m;
        }
    }
    return std::nullopt;
}

DesktopAdNetwork::DesktopAdNetwork(DesktopAdConfig config) : config_(std::move(config)) {}

// The tasks and the close button hold a raw pointer to this network, so both objects are destroyed
// with it.
DesktopAdNetwork::~DesktopAdNetwork() {
    if (Node* n = ad_.get()) n->destroy();
    if (Node* n = host_.get()) n->destroy();
}

Node* DesktopAdNetwork::host() {
    if (Node* n = host_.get()) return n;
    Engine* e = Engine::tryCurrent();
    if (!e) return nullptr;
    // Loads pending on the previous host can no longer answer. A loading flag left set would make
    // load() merge every later request into one that never ends.
    loading_[0] = loading_[1] = false;
    held_[0] = held_[1] = false;
    Node& n = e->persistentRoot().createChild("AdNetwork_" + config_.name);
    host_ = Ref<Node>(&n);
    return &n;
}

void DesktopAdNetwork::initialize(const std::string& sdkKey) {
    Node* h = host();
    if (!h) return;
    // The key only identifies the account; it is not written anywhere.
    logDebug("ads {}: initialising ({} key)", config_.name, sdkKey.empty() ? "no" : "with a");
    // The pointer and delay are parameters, not captures: a coroutine keeps its parameters in its
    // frame, but the lambda object itself is gone after this statement.
    h->startTask([](DesktopAdNetwork* self, double s) -> Task {
        co_await wait(s);
        logDebug("ads {}: initialised", self->config_.name);
        if (self->events_.initialized) self->events_.initialized();
    }(this, config_.initSeconds));
}

void DesktopAdNetwork::load(AdKind kind, const std::string& unitId) {
    Node* h = host();
    if (!h) return;
    held_[idx(kind)] = false;
    if (loading_[idx(kind)]) return;
    loading_[idx(kind)] = true;
    logDebug("ads {}: loading {} for unit {}", config_.name, adKindName(kind), unitId);
    h->startTask(answerLoad(kind));
}

// Both kinds share one count of answers, and failed ones count too. With failFirst = 2 the answers
// numbered 0 and 1 fail and number 2 fills. The loading flag is cleared before the events, so a
// receiver can start the next load from inside its callback.
Task DesktopAdNetwork::answerLoad(AdKind kind) {
    co_await wait(config_.loadSeconds);
    loading_[idx(kind)] = false;
    const int n = loadsAnswered_++;
    const bool filled = !config_.fill.never && n >= config_.fill.failFirst;
    held_[idx(kind)] = filled;
    if (filled) {
        if (events_.loaded) events_.loaded(kind);
    } else {
        logDebug("ads {}: no {} advertisement to show", config_.name, adKindName(kind));
        if (events_.loadFailed) events_.loadFailed(kind, "no fill");
    }
}

void DesktopAdNetwork::discard(AdKind kind) { held_[idx(kind)] = false; }

bool DesktopAdNetwork::isReady(AdKind kind) const { return held_[idx(kind)] && !showing(); }

bool DesktopAdNetwork::showing() const { return ad_.get() != nullptr; }

bool DesktopAdNetwork::show(AdKind kind) {
    Engine* e = Engine::tryCurrent();
    if (!e || !isReady(kind)) return false;
    // Used up before the template is built, so a failed display also costs the held advertisement.
    held_[idx(kind)] = false;
    Node* ad = e->instantiate("Prefabs/HouseAd", e->persistentRoot());
    if (!ad) {
        logError("ads {}: the house advertisement template 'Prefabs/HouseAd' is missing", config_.name);
        if (events_.displayFailed) events_.displayFailed(kind, "no house advertisement");
        return false;
    }
    ad_ = Ref<Node>(ad);
    shownKind_ = kind;
    rewardGiven_ = false;
    auto& view = ad->addComponent<HouseAdView>();
    view.kind = kind;
    view.secondsLeft = kind == AdKind::Rewarded ? config_.rewardedSeconds : config_.interstitialSeconds;
    // The index wraps around the list: three pictures go 0, 1, 2, 0. An empty list leaves the
    // template's own picture.
    if (!config_.pictures.empty()) {
        // Each house advertisement is drawn in both languages; "_ko" is the Korean one.
        std::string pic = config_.pictures[nextPicture_++ % config_.pictures.size()];
        if (e->language().locale() == "ko") pic += "_ko";
        if (auto* img = ad->findComponent<Image>("Picture")) img->setSprite(pic);
    }
    if (auto* title = ad->findComponent<UIText>("Kind"))
        title->setKey(kind == AdKind::Rewarded ? "ad_rewarded" : "ad_interstitial");
    if (auto* close = ad->findComponent<Button>("AdClose")) close->onClick([this] { closeAd(); });
    ad->startTask(countdown(ad, kind));
    logInfo("ads {}: showing a {} advertisement", config_.name, adKindName(kind));
    if (events_.displayed) events_.displayed(kind);
    return true;
}

Task DesktopAdNetwork::countdown(Node* ad, AdKind kind) {
    auto* view = ad->getComponent<HouseAdView>();
    auto* text = ad->findComponent<UIText>("Countdown");
    while (view->secondsLeft > 0) {
        // Rounds up, so 2.5 seconds shows 3, 2, 1 with a last step of half a second. The small
        // subtraction keeps a rounding remainder just above a whole number from showing one too
        // many.
        if (text) text->setText(std::to_string(static_cast<int>(std::ceil(view->secondsLeft - 1e-9))));
        const double step = std::min(1.0, view->secondsLeft);
        co_await wait(step);
        view->secondsLeft -= step;
    }
    if (kind == AdKind::Rewarded) {
        if (text) text->setKey("ad_reward_done");
        // Set in both reward modes, because closeAd() reads it to tell a watched advertisement
        // from one closed early.
        rewardGiven_ = true;
        // A late network reports the reward only after the close (closeAd).
        if (config_.fill.rewardAfterClose < 0 && events_.rewardReceived) events_.rewardReceived();
    } else if (text) {
        text->setText("");
    }
}

// A repeated click finds no advertisement and does nothing. The reference is emptied before the
// hidden event, so its receiver already sees showing() as false.
void DesktopAdNetwork::closeAd() {
    Node* ad = ad_.get();
    if (!ad) return;
    ad->destroy();
    ad_ = Ref<Node>();
    logInfo("ads {}: {} advertisement closed{}", config_.name, adKindName(shownKind_),
            shownKind_ == AdKind::Rewarded && !rewardGiven_ ? " before its reward" : "");
    if (events_.hidden) events_.hidden(shownKind_);
    // Runs on the host because the advertisement's object is already destroyed. A delay of 0 still
    // counts as late and takes this path; only a negative one reports the reward in countdown().
    if (shownKind_ == AdKind::Rewarded && rewardGiven_ && config_.fill.rewardAfterClose >= 0)
        if (Node* h = host()) h->startTask(reportRewardLater(config_.fill.rewardAfterClose));
}

Task DesktopAdNetwork::reportRewardLater(double seconds) {
    co_await wait(seconds);
    logInfo("ads {}: the reward of the closed rewarded advertisement arrives {} s late", config_.name, seconds);
    if (events_.rewardReceived) events_.rewardReceived();
}

}  // namespace velmora
