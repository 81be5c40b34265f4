#pragma once
// The advertisements as the table asks for them: a rewarded advertisement runs its reward action once
// it has been watched to the end, an interstitial is shown between hands. Two networks stand behind
// one calling pattern: the primary network is asked first, and only when it has no advertisement
// ready the fallback network, with the same reward action; the second answer is not looked at.
//
// Until real networks are installed both answer "no advertisement ready", which every caller handles
// (the pop-up that asked simply stays open).
#include <functional>

namespace velmora {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // True when an advertisement is now being shown; `reward` then runs from the frame loop once
    // it has closed with its reward.
    virtual bool ShowRewardedAD(std::function<void()> reward) = 0;
    // True when an interstitial is now being shown.
    virtual bool ShowInterstitialAD() = 0;
};

// A network with nothing to show.
class NoAdNetwork : public AdNetwork {
public:
    bool ShowRewardedAD(std::function<void()>) override { return false; }
    bool ShowInterstitialAD() override { return false; }
};

class TableAds {
public:
    // The networks of the run; null restores "no advertisement ready". Not owned.
    static void setNetworks(AdNetwork* primary, AdNetwork* fallback);
    static AdNetwork& primary();
    static AdNetwork& fallback();

    // The calling pattern: primary first, then the fallback with the same action. True when either
    // showed one (the table only logs it; nothing else depends on the answer).
    static bool showRewarded(const std::function<void()>& reward);
    static bool showInterstitial();
};

}  // namespace velmora
