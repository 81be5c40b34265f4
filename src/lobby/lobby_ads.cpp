#include "lobby/lobby_ads.hpp"

#include "engine/log.hpp"

namespace velmora::lobby_ads {

namespace {
ScopedAnswer::Rewarded g_rewarded;
std::function<void()> g_interstitial;
}  // namespace

bool showRewarded(std::function<void()> reward) {
    if (g_rewarded) return g_rewarded(std::move(reward));
    // No network is installed in this build: nothing is ready, and the pop-up that asked stays open.
    logInfo("rewarded advertisement: none ready");
    return false;
}

void showInterstitial() {
    if (g_interstitial) g_interstitial();
}

ScopedAnswer::ScopedAnswer(Rewarded rewarded, std::function<void()> interstitial) {
    g_rewarded = std::move(rewarded);
    g_interstitial = std::move(interstitial);
}

ScopedAnswer::~ScopedAnswer() {
    g_rewarded = nullptr;
    g_interstitial = nullptr;
}

}  // namespace velmora::lobby_ads
