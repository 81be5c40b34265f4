/*
 * Holds the run's two networks as plain pointers and puts a shared network with nothing to show in
 * place of a null one, so the show functions can call both without a check.
 */
#include "table/table_ads.hpp"

namespace velmora {

namespace {
NoAdNetwork& none() {
    static NoAdNetwork n;
    return n;
}
// An installed network must outlive its last use here, or be replaced first.
AdNetwork* gPrimary = nullptr;
AdNetwork* gFallback = nullptr;
}  // namespace

void TableAds::setNetworks(AdNetwork* primary, AdNetwork* fallback) {
    gPrimary = primary;
    gFallback = fallback;
}

AdNetwork& TableAds::primary() { return gPrimary ? *gPrimary : none(); }
AdNetwork& TableAds::fallback() { return gFallback ? *gFallback : none(); }

bool TableAds::showRewarded(const std::function<void()>& reward) {
    if (primary().ShowRewardedAD(reward)) return true;
    return fallback().ShowRewardedAD(reward);
}

bool TableAds::showInterstitial() {
    if (primary().ShowInterstitialAD()) return true;
    return fallback().ShowInterstitialAD();
}

}  // namespace velmora
