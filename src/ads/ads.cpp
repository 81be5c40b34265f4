/*
 * Offers each advertisement to the primary manager and, when that answers false, to the fallback,
 * and tells the caller which one took it. adShowing() joins the networks' screen state with the
 * managers' undelivered rewards, and untilPastAds() picks its polling pace from it.
 */
#include "ads/ads.hpp"

namespace velmora {

std::string_view adSourceName(AdSource source) {
    switch (source) {
        case AdSource::PRIMARY: return "primary";
        case AdSource::FALLBACK: return "fallback";
        case AdSource::NONE: break;
    }
    return "none";
}

AdSource showRewardedAd(std::function<void()> reward, std::function<void()> closedEarly) {
    // Both actions go in by copy, since the fallback may still need them; only the last call may
    // move them.
    if (PrimaryAdsManager::Instance().ShowRewardedAD(reward, closedEarly)) return AdSource::PRIMARY;
    // The fallback's answer changes nothing for the caller: without an advertisement nothing happens.
    if (AdsManager::Instance().ShowRewardedAD(std::move(reward), std::move(closedEarly))) return AdSource::FALLBACK;
    return AdSource::NONE;
}

AdSource showInterstitialAd() {
    if (PrimaryAdsManager::Instance().ShowInterstitialAD()) return AdSource::PRIMARY;
    if (AdsManager::Instance().ShowInterstitialAD()) return AdSource::FALLBACK;
    return AdSource::NONE;
}

Task untilPastAds(std::function<bool()> condition) {
    while (!condition()) {
        if (adShowing())
            co_await wait(ad_timing::POLL_UNDER_AD);
        else
            co_await nextFrame();
    }
}

void startAds() {
    PrimaryAdsManager::Instance();
    AdsManager::Instance();
}

bool adShowing() {
    if (AdNetworks::primary().showing() || AdNetworks::fallback().showing()) return true;
    // existing() only looks; Instance() would make a manager and start its loading from a mere
    // query.
    const auto* p = PrimaryAdsManager::existing();
    const auto* f = AdsManager::existing();
    return (p && p->outcomePending()) || (f && f->outcomePending());
}

}  // namespace velmora
