#pragma once
// The desktop stand-in of an advertising network. It behaves like a real network to the game: a load
// is answered after a latency, and may find no advertisement (no fill); a shown advertisement covers
// the whole screen above the current scene with one of the game's own house advertisements (a room or
// the items), a countdown and a close button named "AdClose". A rewarded advertisement grants its
// reward when its countdown has run out and is then closed by the player; closed earlier it grants
// nothing. An interstitial can be closed at once. Everything runs on the engine's clock, so headless
// runs go through advertisements on the virtual clock.
//
// The run's behaviour comes from `--ads MODE` (parseAdsMode):
//   fill            both networks fill every load
//   primary-empty   the primary network never fills, the fallback does
//   none            neither network fills
//   fail-N          the primary's first N loads fail, then it fills; the fallback fills
//   late-reward-S   both networks fill, and a rewarded advertisement watched to its end reports its
//                   reward S seconds after it is closed (S from 0 to 3600, fractions allowed), as
//                   networks on a slow connection do

#include "engine/node.hpp"
#include "engine/platform/ad_network.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Engine;

struct DesktopAdFill {
    bool never = false;  // no load ever fills
    int failFirst = 0;   // the first N loads find no advertisement
    // Seconds from the close of a watched rewarded advertisement to its reward; negative: the reward
    // is reported as the countdown ends, before the close.
    double rewardAfterClose = -1;
};

struct DesktopAdConfig {
    std::string name = "primary";  // for the log
    DesktopAdFill fill;
    double initSeconds = 0.2;        // until the network reports itself initialised
    double loadSeconds = 0.6;        // latency of a load's answer
    double rewardedSeconds = 5;      // countdown until a rewarded advertisement grants its reward
    double interstitialSeconds = 3;  // countdown shown on an interstitial (closable at once)
    // House advertisements to pick from, one after another (sprite names; with the Korean strings
    // the sprite of the same name with "_ko").
    std::vector<std::string> pictures = {"house_ad_vip", "house_ad_items", "house_ad_vegas"};
};

struct AdsMode {
    DesktopAdFill primary, fallback;
};
// "fill", "primary-empty", "none", "fail-N" (N from 0 to 1000), "late-reward-S" (S seconds from 0
// to 3600); nothing for anything else.
std::optional<AdsMode> parseAdsMode(std::string_view text);

// What the house advertisement on screen is doing (read by the autoplay and tests).
class HouseAdView : public Component {
public:
    AdKind kind = AdKind::Interstitial;
    double secondsLeft = 0;  // of the countdown
    bool finished() const { return secondsLeft <= 0; }
};

class DesktopAdNetwork : public AdNetwork {
public:
    explicit DesktopAdNetwork(DesktopAdConfig config);
    ~DesktopAdNetwork() override;

    void initialize(const std::string& sdkKey) override;
    void load(AdKind kind, const std::string& unitId) override;
    void discard(AdKind kind) override;
    bool isReady(AdKind kind) const override;
    bool show(AdKind kind) override;
    bool showing() const override;

    const DesktopAdConfig& config() const { return config_; }
    int loadsAnswered() const { return loadsAnswered_; }

private:
    static int idx(AdKind k) { return k == AdKind::Rewarded ? 1 : 0; }
    // The object under the engine's persistent root that owns this network's timers; made again
    // when the engine changed (a new engine starts with nothing loading).
    Node* host();
    Task answerLoad(AdKind kind);
    Task countdown(Node* ad, AdKind kind);
    void closeAd();
    Task reportRewardLater(double seconds);

    DesktopAdConfig config_;
    Ref<Node> host_;
    Ref<Node> ad_;
    bool held_[2] = {false, false};
    bool loading_[2] = {false, false};
    bool rewardGiven_ = false;
    AdKind shownKind_ = AdKind::Interstitial;
    int loadsAnswered_ = 0;
    std::size_t nextPicture_ = 0;
};

}  // namespace velmora
