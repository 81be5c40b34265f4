/*
 * Passes the lobby's advertisement requests to the ad managers, or to the functions a living
 * ScopedAnswer has put in the two globals below. offerRewarded goes through AdOffer, which is
 * handed showRewarded, so the override covers that path too.
 */
#include "lobby/lobby_ads.hpp"

#include "ads/ads.hpp"
#include "shop/ad_offer.hpp"

namespace velmora::lobby_ads {

namespace {
ScopedAnswer::Rewarded g_rewarded;
std::function<void()> g_interstitial;
}  // namespace

bool showRewarded(std::function<void()> reward, std::function<void()> closedEarly) {
    if (g_rewarded) return g_rewarded(std::move(reward), std::move(closedEarly));
    return showRewardedAd(std::move(reward), std::move(closedEarly)) != AdSource::NONE;
}

void showInterstitial() {
    // A ScopedAnswer built without an interstitial leaves this empty, and the call then reaches
    // the ad managers.
    if (g_interstitial) {
        g_interstitial();
        return;
    }
    showInterstitialAd();
}

bool offerRewarded(Node& panel, std::function<void()> reward, std::function<void()> shown) {
    return AdOffer::of(panel).ask(
        [](std::function<void()> r, std::function<void()> early) {
            return showRewarded(std::move(r), std::move(early));
        },
        std::move(reward), std::move(shown));
}

ScopedAnswer::ScopedAnswer(Rewarded rewarded, std::function<void()> interstitial) {
    g_rewarded = std::move(rewarded);
    g_interstitial = std::move(interstitial);
}

// Clears both functions instead of restoring earlier ones, so two of these objects must not
// overlap.
ScopedAnswer::~ScopedAnswer() {
    g_rewarded = nullptr;
    g_interstitial = nullptr;
}

}  // namespace velmora::lobby_ads
