// GameManager: the items during a hand, the item panel at the table, and the table's advertisements.
#include "table/game_manager.hpp"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/ads.hpp"
#include "engine/engine.hpp"
#include "table/table_run.hpp"

namespace velmora {

// ---- the table's advertisements ----

bool GameManager::showTableRewarded(std::function<void()> reward) {
    Ref<GameManager> self(this);
    // Which network shows it is known only after the call; both outcome lines name it.
    auto network = std::make_shared<std::string>("none");
    const AdSource from = showRewardedAd(
        [self, network, reward = std::move(reward)] {
            if (GameManager* gm = self.get(); gm && gm->logging())
                gm->logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", "rewarded"}});
            if (reward) reward();
        },
        [self, network] {
            if (GameManager* gm = self.get(); gm && gm->logging())
                gm->logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", "closed_early"}});
        });
    *network = std::string(adSourceName(from));
    if (logging())
        logEvent("ad", {{"network", *network}, {"kind", "rewarded"}, {"outcome", from == AdSource::NONE ? "none" : "shown"}});
    return from != AdSource::NONE;
}

bool GameManager::showTableInterstitial() {
    const AdSource from = showInterstitialAd();
    if (logging())
        logEvent("ad", {{"network", std::string(adSourceName(from))},
                        {"kind", "interstitial"},
                        {"outcome", from == AdSource::NONE ? "none" : "shown"}});
    return from != AdSource::NONE;
}

}  // namespace velmora
