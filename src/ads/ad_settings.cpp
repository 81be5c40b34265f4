/*
 * Turns the build's advertising macros into an AdSettings value and holds the one copy that the
 * process reads. A macro the build already defines wins over the definition here. build() makes a
 * fresh value on each call, while current() and set() share a single object that starts out as
 * build()'s result.
 */
#include "ads/ad_settings.hpp"

#include <string_view>

#ifndef VELMORA_AD_PRIMARY_KEY
#define VELMORA_AD_PRIMARY_KEY "velmora-test-key"
#endif
#ifndef VELMORA_AD_PRIMARY_INTERSTITIAL
#define VELMORA_AD_PRIMARY_INTERSTITIAL "velmora-test-primary-interstitial"
#endif
#ifndef VELMORA_AD_PRIMARY_REWARDED
#define VELMORA_AD_PRIMARY_REWARDED "velmora-test-primary-rewarded"
#endif
#ifndef VELMORA_AD_FALLBACK_INTERSTITIALS
#define VELMORA_AD_FALLBACK_INTERSTITIALS \
    "velmora-test-interstitial-1|velmora-test-interstitial-2|velmora-test-interstitial-3"
#endif
#ifndef VELMORA_AD_FALLBACK_REWARDEDS
#define VELMORA_AD_FALLBACK_REWARDEDS                                                                  \
    "velmora-test-rewarded-1|velmora-test-rewarded-2|velmora-test-rewarded-3|velmora-test-rewarded-4|" \
    "velmora-test-rewarded-5"
#endif

namespace velmora {

namespace {
// Fills `out` from a "|"-separated list; missing entries repeat the last one given.
template <std::size_t N>
void fillList(std::array<std::string, N>& out, std::string_view list) {
    std::size_t i = 0;
    // Entries past N are ignored, and an empty list leaves every element an empty string.
    while (i < N && !list.empty()) {
        const auto bar = list.find('|');
        out[i++] = std::string(list.substr(0, bar));
        // The last entry has no bar, so substr(0, npos) took all the rest and the list ends here.
        // "a||b" keeps its empty middle entry, whereas "a|" ends after "a", because nothing is
        // left behind the bar.
        list = bar == std::string_view::npos ? std::string_view{} : list.substr(bar + 1);
    }
    for (; i < N; ++i) out[i] = i > 0 ? out[i - 1] : std::string();
}

AdSettings& settings() {
    static AdSettings s = AdSettings::build();
    return s;
}
}  // namespace

AdSettings AdSettings::build() {
    AdSettings s;
    s.primaryKey = VELMORA_AD_PRIMARY_KEY;
    s.primaryInterstitialUnit = VELMORA_AD_PRIMARY_INTERSTITIAL;
    s.primaryRewardedUnit = VELMORA_AD_PRIMARY_REWARDED;
    fillList(s.fallbackInterstitialUnits, VELMORA_AD_FALLBACK_INTERSTITIALS);
    fillList(s.fallbackRewardedUnits, VELMORA_AD_FALLBACK_REWARDEDS);
    return s;
}

const AdSettings& AdSettings::current() { return settings(); }
// Assigns in place, so references from current() see the new values. The managers copy their unit
// identifiers in bind(), so a change reaches only those bound later.
void AdSettings::set(AdSettings s) { settings() = std::move(s); }

}  // namespace velmora
