#include "ads/ad_autowatch.hpp"

#include "ads/ads.hpp"

#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/platform/desktop_ad_network.hpp"

namespace velmora {

void AdAutoWatch::update(float) {
    if (!adShowing()) {
        seen_ = nullptr;
        return;
    }
    Engine& e = engine();
    // The desktop networks put their advertisement under the persistent root.
    HouseAdView* ad = e.persistentRoot().getComponentInChildren<HouseAdView>(false);
    if (!ad || ad->node().destroyed()) {
        seen_ = nullptr;
        return;
    }
    if (seen_ != ad) {
        seen_ = ad;
        seenAt_ = e.time();
        // Wake up for the early close even when nothing else is due.
        if (policy == AdWatch::EARLY) e.startTask([](double s) -> Task { co_await wait(s); }(EARLY_CLOSE));
    }
    const bool due = policy == AdWatch::EARLY ? e.time() >= seenAt_ + EARLY_CLOSE - 1e-9 : ad->finished();
    if (!due) return;
    const TouchResult r = e.touch("AdClose");
    if (r != TouchResult::Clicked) logWarn("ads: touching 'AdClose' gave {}", toString(r));
}

void AdAutoWatch::install(AdWatch policy) {
    if (policy == AdWatch::NONE) return;
    Engine& e = Engine::current();
    Node& n = e.persistentRoot().createChild("AdAutoWatch");
    n.addComponent<AdAutoWatch>().policy = policy;
}

}  // namespace velmora
