/*
 * Routes the lobby's advertisement requests either to the ad managers or to the answers a
 * ScopedAnswer has installed in two file-wide functions. An empty function means the real managers
 * are used.
 */
#include "lobby/lobby_ads.hpp"

#include "ads/ads.hpp"

namespace velmora::lobby_ads {

namespace {
ScopedAnswer::Rewarded g_rewarded;
std::function<void()> g_interstitial;
}  // namespace

bool showRewarded(std::function<void()> reward) {
    if (g_rewarded) return g_rewarded(std::move(reward));
    return showRewardedAd(std::move(reward)) != AdSource::NONE;
}

void showInterstitial() {
    if (g_interstitial) {
        g_interstitial();
        return;
    }
    showInterstitialAd();
}

ScopedAnswer::ScopedAnswer(Rewarded rewarded, std::function<void()> interstitial) {
    g_rewarded = std::move(rewarded);
    g_interstitial = std::move(interstitial);
}

ScopedAnswer::~ScopedAnswer() {
    // Clears instead of restoring earlier answers, so keep only one ScopedAnswer alive at a time.
    g_rewarded = nullptr;
    g_interstitial = nullptr;
}

}  // namespace velmora::lobby_ads
