#pragma once
// Ad networks for a test, installed for the scope of one object and put back to "never fills" after.
//   ScopedFakeAds ads(false, true);    // the primary has nothing, the fallback fills
//   ads.primary->shows, ads.fallback->reward(), ads.fallback->close()
//   ScopedDesktopAds desktop(mode);    // the desktop stand-ins, closed by a watcher as the autoplay does
#include <memory>

#include "ads/ad_autowatch.hpp"
#include "ads/ads.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/desktop_ad_network.hpp"

namespace velmora::testing_ads {

class ScopedFakeAds {
public:
    ScopedFakeAds(bool primaryFills, bool fallbackFills) {
        auto p = std::make_unique<FakeAdNetwork>();
        auto f = std::make_unique<FakeAdNetwork>();
        p->fill = primaryFills;
        f->fill = fallbackFills;
        primary = p.get();
        fallback = f.get();
        AdNetworks::install(std::move(p), std::move(f));
    }
    ~ScopedFakeAds() { AdNetworks::install(nullptr, nullptr); }
    ScopedFakeAds(const ScopedFakeAds&) = delete;
    ScopedFakeAds& operator=(const ScopedFakeAds&) = delete;
    FakeAdNetwork* primary;
    FakeAdNetwork* fallback;
};

class ScopedDesktopAds {
public:
    explicit ScopedDesktopAds(AdsMode mode) {
        DesktopAdConfig p, f;
        p.name = "primary";
        p.fill = mode.primary;
        f.name = "fallback";
        f.fill = mode.fallback;
        f.loadSeconds = 1.0;
        auto pn = std::make_unique<DesktopAdNetwork>(p);
        auto fn = std::make_unique<DesktopAdNetwork>(f);
        primary = pn.get();
        fallback = fn.get();
        AdNetworks::install(std::move(pn), std::move(fn));
    }
    ~ScopedDesktopAds() { AdNetworks::install(nullptr, nullptr); }
    ScopedDesktopAds(const ScopedDesktopAds&) = delete;
    ScopedDesktopAds& operator=(const ScopedDesktopAds&) = delete;
    DesktopAdNetwork* primary;
    DesktopAdNetwork* fallback;
};

}  // namespace velmora::testing_ads
