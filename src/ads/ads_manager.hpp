#pragma once
// The two advertising managers, one per network, and the calling pattern every caller uses.
//
// How to show an advertisement (this is all a scene needs):
//
//     #include "ads/ads.hpp"
//     Ref<LobyManager> self(this);
//     AdSource from = showRewardedAd([self] { if (auto* m = self.get()) m->rewardedCoffer(); });
//     // from == AdSource::NONE: neither network had one ready; nothing happens, the pop-up stays.
//     showInterstitialAd();    // never blocks; the advertisement covers the screen
//
// What a caller can rely on:
//   - the primary network is asked first; only when it has nothing ready the fallback network is
//     asked with the same reward action; when neither has one, both start loading and nothing else
//     happens (a later attempt may succeed);
//   - the reward action runs at most once per advertisement shown, only after the advertisement has
//     both closed and granted its reward (in either order), from the frame loop, 0.05 s after the
//     later of the two; so it may change saved data and panels directly. Capture a Ref<> to the
//     scene object it touches: the action may come after a scene change;
//   - an advertisement closed without its reward runs the optional `closedEarly` action 0.5 s after
//     the close (for a log line or a notice; it must not pay anything). A reward reported later
//     still runs the reward action, 0.05 s after it, however late it comes, until the next show
//     request (which forgets the earlier advertisement).
//
// PrimaryAdsManager drives the primary network: one unit per kind, and after each failed load a
// retry of the same kind after 2, 4, 8, 16, 32 and then 64 s (one counter for both kinds, reset by a
// successful load). AdsManager drives the fallback network: a unit picked at random from its lists for
// every load, no retry of its own (the next show request that finds nothing starts a load).
//
// Both are single objects that live for the whole process (SingleAdsManager): Instance() finds or
// makes the one under the engine's persistent root, so it survives scene changes; any other instance
// (one in a scene layout) destroys itself as it wakes. Their networks come from AdNetworks::install(); the settings
// (key, unit identifiers) from AdSettings.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/platform/ad_network.hpp"

namespace velmora {

namespace ad_timing {
// From the later of close and reward to the reward action.
inline constexpr double REWARD_DELAY = 0.05;
// How long after a close without reward the caller is told of the early close (the reward may still
// come later and is then paid).
inline constexpr double REWARD_GRACE = 0.5;
// How often a wait for the player is checked while an advertisement covers the screen.
inline constexpr double POLL_UNDER_AD = 0.1;
// Retry of a failed primary load: 2^min(RETRY_MAX_EXPONENT, failures) seconds.
inline constexpr int RETRY_MAX_EXPONENT = 6;
}  // namespace ad_timing

// The networks of the run (owned here). Until something is installed both are test networks that
// never fill.
class AdNetworks {
public:
    static void install(std::unique_ptr<AdNetwork> primary, std::unique_ptr<AdNetwork> fallback);
    static AdNetwork& primary();
    static AdNetwork& fallback();
};

// What both managers share: the reward action of the rewarded advertisement being shown and its two
// flags, and running that action from the frame loop.
class RewardedAdDispatch : public Component {
public:
    std::function<void()> adCallback;
    bool endVideo = false;                // the rewarded advertisement has been closed
    bool curVideoCompleteReward = false;  // it has granted its reward

    void update(float dt) override;
    // A rewarded advertisement was shown and its outcome (the reward action or an early close) has
    // not been dispatched yet. A closed advertisement whose reward may still come late is not
    // pending: the game goes on meanwhile.
    bool outcomePending() const { return (adCallback && !awaitingLateReward_) || dispatching_; }

protected:
    // Event receivers: they only set flags (the action runs from update()).
    void rewardClosed();
    void rewardGranted();
    // Clears the flags for a new show request.
    void beginShow(std::function<void()> callback, std::function<void()> closedEarly);
    void dropShow();  // the show did not happen

private:
    Task runLater(double delay, std::function<void()> action);
    std::function<void()> closedEarly_;
    double lastEventAt_ = 0;
    double closedAt_ = 0;
    bool closedEarlyPending_ = false;
    bool awaitingLateReward_ = false;  // closed early; the action waits for a late reward
    bool dispatching_ = false;
};

// The single-instance part both managers share: one object of each for the whole process.
// Instance() finds or makes it under the engine's persistent root, so it survives scene changes; an
// instance a scene layout makes moves to the persistent root, and any further instance destroys
// itself as it wakes. A manager binds its network in its bind(), called once as the instance wakes.
template <class T>
class SingleAdsManager : public RewardedAdDispatch {
public:
    static T& Instance();
    // The instance, without making one (null when there is none).
    static T* existing();
    // Destroys the instance, so that the next Instance() binds to the networks installed since.
    static void forget();

    void awake() override;
    void onDestroy() override;

protected:
    // The events both networks answer alike: once initialized both kinds load; a kind whose display
    // failed loads again, as does each kind after it closed; a rewarded close and the reward reach the
    // dispatch. The manager adds its own `loaded` and `loadFailed`.
    AdNetworkEvents sharedEvents();

private:
    static Ref<T>& instance();
    bool duplicate_ = false;
};

class PrimaryAdsManager : public SingleAdsManager<PrimaryAdsManager> {
public:
    static constexpr const char* NODE_NAME = "PrimaryAdsManager";

    std::string adUnitId_inter, adUnitId_reward;
    int retryAttempt = 0;

    // True when an advertisement is now being shown.
    bool ShowRewardedAD(std::function<void()> callback, std::function<void()> closedEarly = {});
    bool ShowInterstitialAD();

    // The delay before the retry after `failures` failed loads in a row.
    static double retryDelay(int failures);

private:
    friend class SingleAdsManager<PrimaryAdsManager>;
    void bind();
    void loadInterstitial();
    void loadRewardedAd();
    Task retryLater(AdKind kind, double delay);
    AdNetwork* network_ = nullptr;
};

class AdsManager : public SingleAdsManager<AdsManager> {
public:
    static constexpr const char* NODE_NAME = "AdsManager";

    std::vector<std::string> interstitial_id_list, rewardedAd_id_list;
    bool interstitial = false;  // an interstitial is held
    bool rewardedAd = false;    // a rewarded advertisement is held

    bool ShowRewardedAD(std::function<void()> callback, std::function<void()> closedEarly = {});
    bool ShowInterstitialAD();

private:
    friend class SingleAdsManager<AdsManager>;
    void bind();
    void loadInterstitial();
    void loadRewardedAd();
    AdNetwork* network_ = nullptr;
};

extern template class SingleAdsManager<PrimaryAdsManager>;
extern template class SingleAdsManager<AdsManager>;

}  // namespace velmora
