/*
 * Takes advertisements from load to reward for two networks, with one manager object for each. A
 * manager's bind() gives its network a set of callbacks and then initializes it, and from there
 * those callbacks drive the loading. A rewarded show request stores the caller's actions through
 * beginShow() before the network shows anything. The close and reward callbacks only record what
 * happened, and update() later turns that record into the reward action or the early-close action.
 */
#include "ads/ads_manager.hpp"

#include <algorithm>
#include <cmath>
#include <random>

#include "ads/ad_settings.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"

namespace velmora {

// ---- the networks ----

namespace {
RegisterComponent<PrimaryAdsManager> registerPrimaryAdsManager{"PrimaryAdsManager"};
RegisterComponent<AdsManager> registerAdsManager{"AdsManager"};

std::unique_ptr<AdNetwork>& slot(int i) {
    static std::unique_ptr<AdNetwork> networks[2];
    // Also covers a null network passed to install(): the next access puts a network that never
    // fills in its place, so the reference handed out is always to a real object.
    if (!networks[i]) {
        auto none = std::make_unique<FakeAdNetwork>();
        none->fill = false;
        networks[i] = std::move(none);
    }
    return networks[i];
}

// The fallback's unit for each load. Its own generator: which unit serves an advertisement must not
// move the game's seeded draws (a --seed run deals the same whatever the networks do).
std::size_t pickUnit(std::size_t n) {
    static std::mt19937 rng{std::random_device{}()};
    // Both bounds are inclusive, so n = 5 draws 0 to 4. With n = 0, n - 1 would wrap round to the
    // largest size_t, hence the test.
    return n ? std::uniform_int_distribution<std::size_t>(0, n - 1)(rng) : 0;
}

}  // namespace

void AdNetworks::install(std::unique_ptr<AdNetwork> primary, std::unique_ptr<AdNetwork> fallback) {
    // Managers bound to the old networks are dropped, so the next use binds to these.
    PrimaryAdsManager::forget();
    AdsManager::forget();
    // Assigning destroys the old network, to which a manager holds only a raw pointer, so both
    // managers are forgotten before this point.
    slot(0) = std::move(primary);
    slot(1) = std::move(fallback);
}
AdNetwork& AdNetworks::primary() { return *slot(0); }
AdNetwork& AdNetworks::fallback() { return *slot(1); }

// ---- the reward dispatch ----

void RewardedAdDispatch::update(float) {
    const double now = engine().time();
    // Tested first, so a reward that arrives within the grace period cancels the pending early
    // close.
    if (endVideo && curVideoCompleteReward) {
        endVideo = curVideoCompleteReward = false;
        closedEarlyPending_ = false;
        awaitingLateReward_ = false;
        closedEarly_ = nullptr;
        // Counts from the later event, not from this frame: with the event at 10.00 and this
        // update at 10.02, 0.03 s remain. If the time has already passed, the wait is 0.
        const double delay = std::max(0.0, lastEventAt_ + ad_timing::REWARD_DELAY - now);
        // Emptying adCallback below would make outcomePending() false too soon; this flag keeps it
        // true until the action is due.
        dispatching_ = true;
        startTask(runLater(delay, std::exchange(adCallback, nullptr)));
    } else if (closedEarlyPending_ && now >= closedAt_ + ad_timing::REWARD_GRACE - 1e-9) {
        // No reward yet: the caller hears of the early close (and pays nothing for it), but the action
        // is kept. Some networks report the reward long after the close; whenever it comes, up to
        // the next show request, it still pays.
        closedEarlyPending_ = false;
        // endVideo stays true and adCallback stays set, so a late rewardGranted() is all that the
        // first branch still needs.
        awaitingLateReward_ = true;
        // Emptied before the call, so if the action itself starts a new show, the closedEarly_
        // stored by that show is not wiped.
        if (auto f = std::exchange(closedEarly_, nullptr)) f();
    }
}

Task RewardedAdDispatch::runLater(double delay, std::function<void()> action) {
    co_await wait(delay);
    // Cleared before the action, so this outcome no longer counts as pending while the action
    // runs.
    dispatching_ = false;
    if (action) action();
}

void RewardedAdDispatch::rewardClosed() {
    endVideo = true;
    // Overwrites the time of an earlier reward: granted at 4.0 and closed at 5.0, the action is
    // due at 5.05.
    lastEventAt_ = engine().time();
    if (!curVideoCompleteReward) {
        // The reward may still follow the close; without it by then, the close was early.
        closedAt_ = lastEventAt_;
        closedEarlyPending_ = true;
        // The task only waits, so that the engine has something due when the grace ends and
        // update() gets to see it. For a close at 10.0 that is 10.5, and the 1e-9 in update()
        // absorbs rounding at that moment. The delay is a parameter because the coroutine keeps
        // its own copy of it.
        startTask([](double s) -> Task { co_await wait(s); }(ad_timing::REWARD_GRACE));
    }
    engine().requestFrame();
}

void RewardedAdDispatch::rewardGranted() {
    curVideoCompleteReward = true;
    lastEventAt_ = engine().time();
    engine().requestFrame();
}

void RewardedAdDispatch::beginShow(std::function<void()> callback, std::function<void()> closedEarly) {
    // dispatching_ is left alone: a reward already handed to runLater() carries its own action and
    // is still paid, even though a new show begins.
    endVideo = curVideoCompleteReward = false;
    closedEarlyPending_ = false;
    awaitingLateReward_ = false;
    adCallback = std::move(callback);
    closedEarly_ = std::move(closedEarly);
}

void RewardedAdDispatch::dropShow() {
    // Left set, the action would keep outcomePending() true for an advertisement that never
    // appeared.
    adCallback = nullptr;
    awaitingLateReward_ = false;
    closedEarly_ = nullptr;
}

// ---- one instance of each manager ----

template <class T>
Ref<T>& SingleAdsManager<T>::instance() {
    // A static inside a template member exists once per T, so the two managers never share this
    // Ref.
    static Ref<T> r;
    return r;
}

template <class T>
T& SingleAdsManager<T>::Instance() {
    if (T* t = instance().get()) return *t;
    Node& n = Engine::current().persistentRoot().createChild(T::NODE_NAME);
    return n.addComponent<T>();  // awake() registers it
}

template <class T>
T* SingleAdsManager<T>::existing() {
    return instance().get();
}

template <class T>
void SingleAdsManager<T>::forget() {
    if (T* t = instance().get()) t->node().destroy();
    // Cleared at once, without relying on onDestroy(), so the next Instance() makes a new manager
    // straight away.
    instance() = Ref<T>();
}

template <class T>
void SingleAdsManager<T>::awake() {
    T* self = static_cast<T*>(this);
    // A duplicate leaves before bind(), so it never touches the network's callbacks. The flag is
    // set before destroy() so that onDestroy() can see it.
    if (T* other = instance().get(); other && other != self) {
        duplicate_ = true;
        node().destroy();
        return;
    }
    instance() = Ref<T>(self);
    // One a scene made moves under the persistent root, outside any walk of the scene graph.
    Engine& e = engine();
    if (&node().root() != &e.persistentRoot()) {
        // The Ref is passed as a parameter so that it lives in the coroutine, and it is checked
        // again after the frame because the manager may be gone by then.
        e.startTask([](Ref<T> me) -> Task {
            co_await nextFrame();
            if (T* m = me.get()) m->engine().dontDestroyOnLoad(m->node());
        }(Ref<T>(self)));
    }
    self->bind();
}

template <class T>
void SingleAdsManager<T>::onDestroy() {
    // A manager already replaced after forget() must not clear the entry of its successor, hence
    // the comparison with this.
    if (!duplicate_ && instance().get() == this) instance() = Ref<T>();
}

template <class T>
AdNetworkEvents SingleAdsManager<T>::sharedEvents() {
    // The callbacks capture a Ref and not this, so an event that arrives after the manager is gone
    // does nothing.
    Ref<T> self(static_cast<T*>(this));
    AdNetworkEvents ev;
    ev.initialized = [self] {
        if (auto* m = self.get()) {
            m->loadInterstitial();
            m->loadRewardedAd();
        }
    };
    ev.displayFailed = [self](AdKind kind, const std::string&) {
        if (auto* m = self.get()) kind == AdKind::Rewarded ? m->loadRewardedAd() : m->loadInterstitial();
    };
    ev.hidden = [self](AdKind kind) {
        auto* m = self.get();
        if (!m) return;
        if (kind == AdKind::Rewarded) {
            m->rewardClosed();
            m->loadRewardedAd();
        } else {
            m->loadInterstitial();
        }
    };
    ev.rewardReceived = [self] {
        if (auto* m = self.get()) m->rewardGranted();
    };
    return ev;
}

// The member templates are defined only in this source file and the header declares these
// instantiations extern, so each manager type needs its line here.
template class SingleAdsManager<PrimaryAdsManager>;
template class SingleAdsManager<AdsManager>;

// ---- the primary network ----

double PrimaryAdsManager::retryDelay(int failures) {
    // One failure gives 2 s, six give 64 s, and so does any higher count. Zero or a negative count
    // gives 1 s.
    return std::pow(2.0, std::min(ad_timing::RETRY_MAX_EXPONENT, std::max(failures, 0)));
}

void PrimaryAdsManager::bind() {
    const AdSettings& s = AdSettings::current();
    adUnitId_inter = s.primaryInterstitialUnit;
    adUnitId_reward = s.primaryRewardedUnit;
    network_ = &AdNetworks::primary();
    Ref<PrimaryAdsManager> self(this);
    AdNetworkEvents ev = sharedEvents();
    ev.loaded = [self](AdKind) {
        if (auto* m = self.get()) m->retryAttempt = 0;
    };
    ev.loadFailed = [self](AdKind kind, const std::string& error) {
        auto* m = self.get();
        if (!m) return;
        ++m->retryAttempt;
        // Uses the count after the increment. As the kinds share it, a failed interstitial load
        // followed by a failed rewarded one waits 2 s and then 4 s.
        const double delay = retryDelay(m->retryAttempt);
        logDebug("ads primary: {} load failed ({}); retry in {} s", adKindName(kind), error, delay);
        m->startTask(m->retryLater(kind, delay));
    };
    // The callbacks go in before initialize(), since the `initialized` event is what starts the
    // first loads.
    network_->setEvents(std::move(ev));
    network_->initialize(s.primaryKey);
}

void PrimaryAdsManager::loadInterstitial() { network_->load(AdKind::Interstitial, adUnitId_inter); }
void PrimaryAdsManager::loadRewardedAd() { network_->load(AdKind::Rewarded, adUnitId_reward); }

Task PrimaryAdsManager::retryLater(AdKind kind, double delay) {
    co_await wait(delay);
    kind == AdKind::Rewarded ? loadRewardedAd() : loadInterstitial();
}

bool PrimaryAdsManager::ShowRewardedAD(std::function<void()> callback, std::function<void()> closedEarly) {
    // Forgets the previous show even when nothing is ready now. The new actions are stored only
    // once an advertisement is ready, so a refused request leaves nothing pending.
    beginShow(nullptr, nullptr);
    if (network_->isReady(AdKind::Rewarded)) {
        // Stored before show(), so the actions are in place for whatever events the show sets off.
        beginShow(std::move(callback), std::move(closedEarly));
        if (network_->show(AdKind::Rewarded)) return true;
        dropShow();
        return false;
    }
    loadRewardedAd();
    return false;
}

bool PrimaryAdsManager::ShowInterstitialAD() {
    if (network_->isReady(AdKind::Interstitial)) return network_->show(AdKind::Interstitial);
    loadInterstitial();
    return false;
}

// ---- the fallback network ----

void AdsManager::bind() {
    const AdSettings& s = AdSettings::current();
    interstitial_id_list.assign(s.fallbackInterstitialUnits.begin(), s.fallbackInterstitialUnits.end());
    rewardedAd_id_list.assign(s.fallbackRewardedUnits.begin(), s.fallbackRewardedUnits.end());
    network_ = &AdNetworks::fallback();
    Ref<AdsManager> self(this);
    AdNetworkEvents ev = sharedEvents();
    ev.loaded = [self](AdKind kind) {
        // The parentheses pick one of the two flags by reference, and the assignment sets that
        // one.
        if (auto* m = self.get()) (kind == AdKind::Rewarded ? m->rewardedAd : m->interstitial) = true;
    };
    ev.loadFailed = [self](AdKind kind, const std::string& error) {
        auto* m = self.get();
        if (!m) return;
        logDebug("ads fallback: {} load failed ({})", adKindName(kind), error);
        (kind == AdKind::Rewarded ? m->rewardedAd : m->interstitial) = false;
    };
    network_->setEvents(std::move(ev));
    network_->initialize("");
}

void AdsManager::loadInterstitial() {
    // At most one advertisement of a kind is held, so one still unused is discarded before its
    // replacement is requested.
    if (interstitial) network_->discard(AdKind::Interstitial);
    interstitial = false;
    network_->load(AdKind::Interstitial, interstitial_id_list[pickUnit(interstitial_id_list.size())]);
}

void AdsManager::loadRewardedAd() {
    if (rewardedAd) network_->discard(AdKind::Rewarded);
    rewardedAd = false;
    network_->load(AdKind::Rewarded, rewardedAd_id_list[pickUnit(rewardedAd_id_list.size())]);
}

bool AdsManager::ShowRewardedAD(std::function<void()> callback, std::function<void()> closedEarly) {
    beginShow(nullptr, nullptr);
    // Needs both this manager's flag and the network's own answer. If the flag is set but the
    // network is not ready, loadRewardedAd() discards the held one and starts afresh.
    if (!rewardedAd || !network_->isReady(AdKind::Rewarded)) {
        loadRewardedAd();
        return false;
    }
    beginShow(std::move(callback), std::move(closedEarly));
    // Cleared before show(), as the advertisement is used up either way; the load that follows its
    // close then has nothing to discard.
    rewardedAd = false;
    if (network_->show(AdKind::Rewarded)) return true;
    dropShow();
    return false;
}

bool AdsManager::ShowInterstitialAD() {
    if (interstitial && network_->isReady(AdKind::Interstitial)) {
        interstitial = false;
        if (network_->show(AdKind::Interstitial)) return true;
    }
    // Reached also when show() refuses, so a failed interstitial is replaced at once.
    loadInterstitial();
    return false;
}

}  // namespace velmora
