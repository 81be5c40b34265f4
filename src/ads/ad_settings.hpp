#pragma once
// The identifiers of the game's advertising accounts: the primary network's SDK key and one unit per
// kind, the fallback network's lists of units. They are settings of the build (CMake cache variables
// VELMORA_AD_PRIMARY_KEY, VELMORA_AD_PRIMARY_INTERSTITIAL, VELMORA_AD_PRIMARY_REWARDED,
// VELMORA_AD_FALLBACK_INTERSTITIALS and VELMORA_AD_FALLBACK_REWARDEDS, lists separated by "|"); the
// defaults are test identifiers that no real account serves. A run or a test may replace them.
#include <array>
#include <string>

namespace velmora {

struct AdSettings {
    std::string primaryKey;
    std::string primaryInterstitialUnit;
    std::string primaryRewardedUnit;
    std::array<std::string, 3> fallbackInterstitialUnits;
    std::array<std::string, 5> fallbackRewardedUnits;

    // The build's settings.
    static AdSettings build();
    static const AdSettings& current();
    static void set(AdSettings settings);
};

}  // namespace velmora
