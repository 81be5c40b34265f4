#pragma once
// Every advertisement the lobby asks for goes through these two calls: the coffer's deposit, the
// refill, the lucky box (rewarded) and the one after a withdrawal (interstitial). They follow the ad
// managers' calling pattern: the primary network first, the fallback only when the primary has
// nothing ready; the reward action runs once, from the frame loop, after the advertisement closed with
// its reward.
#include <functional>

namespace velmora {
class Node;
}

namespace velmora::lobby_ads {

// True when an advertisement is now shown; false when neither network had one (nothing happens).
// `closedEarly` runs instead of the reward when the advertisement is closed before its end.
bool showRewarded(std::function<void()> reward, std::function<void()> closedEarly = {});
void showInterstitial();
// A touch of a "watch an advertisement" button on `panel` (see shop/ad_offer.hpp): the advertisement
// is shown now, or a line on the panel says that none is available while the game keeps trying;
// `shown` runs when one is put on screen. True when one is on screen now.
bool offerRewarded(Node& panel, std::function<void()> reward, std::function<void()> shown = {});

// Tests of the lobby's flows answer in place of the ad managers for the lifetime of this object (the
// managers themselves have their own tests).
class ScopedAnswer {
public:
    using Rewarded = std::function<bool(std::function<void()> reward, std::function<void()> closedEarly)>;
    ScopedAnswer(Rewarded rewarded, std::function<void()> interstitial = {});
    ~ScopedAnswer();
    ScopedAnswer(const ScopedAnswer&) = delete;
    ScopedAnswer& operator=(const ScopedAnswer&) = delete;
};

}  // namespace velmora::lobby_ads
