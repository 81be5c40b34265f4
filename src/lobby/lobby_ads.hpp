#pragma once
// Every advertisement the lobby asks for goes through these two calls: the coffer's deposit, the
// refill, the lucky box (rewarded) and the one after a withdrawal (interstitial). They follow the ad
// managers' calling pattern: the primary network first, the fallback only when the primary has
// nothing ready; the reward action runs once, from the frame loop, after the advertisement closed with
// its reward.
#include <functional>

namespace velmora::lobby_ads {

// True when an advertisement is now shown; false when neither network had one (nothing happens).
bool showRewarded(std::function<void()> reward);
void showInterstitial();

// Tests of the lobby's flows answer in place of the ad managers for the lifetime of this object (the
// managers themselves have their own tests).
class ScopedAnswer {
public:
    using Rewarded = std::function<bool(std::function<void()> reward)>;
    ScopedAnswer(Rewarded rewarded, std::function<void()> interstitial = {});
    ~ScopedAnswer();
    ScopedAnswer(const ScopedAnswer&) = delete;
    ScopedAnswer& operator=(const ScopedAnswer&) = delete;
};

}  // namespace velmora::lobby_ads
