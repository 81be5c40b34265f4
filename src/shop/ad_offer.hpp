#pragma once
// What every "watch an advertisement" button of both scenes does around the ad managers' call, so
// that the player is never left without a word:
//   - an advertisement is ready: it is shown, and the offer stays as its controller leaves it;
//   - neither network has one: a line on the offer ("AdNotice") says that none is available and that
//     the game keeps trying; while the offer stays open the game asks again every
//     ad_offer::RETRY_SECONDS and shows the first advertisement that is ready, with the same reward;
//   - an advertisement closed before its end: the line says that the reward needs the whole
//     advertisement (the offer is still open, so the player may watch another);
//   - an offer may be given a limit (the refill, without which a broke player could never play
//     again): once the game has tried that long without showing any advertisement, counted over
//     every opening of the offer, its `withoutAd` action runs instead, once per limit reached.
//
// An AdOffer is a component of the offer's panel; the line and the retries belong to the panel, so
// hiding the panel stops them and takes the line away.
//
//     AdOffer::of(panelNode).ask(show, [self] { if (auto* m = self.get()) m->rewardedCoffer(); });
#include <functional>
#include <string>

#include "engine/node.hpp"

namespace velmora {

namespace ad_offer {
// Between two attempts while no advertisement is available.
inline constexpr double RETRY_SECONDS = 5.0;
// The refill's limit: ten minutes of trying without an advertisement shown.
inline constexpr double REFILL_GIVE_UP_SECONDS = 600.0;
}  // namespace ad_offer

class AdOffer : public Component {
public:
    // One attempt at the networks: true when an advertisement is now on screen. `closedEarly` runs
    // when that advertisement is closed before its reward.
    using Show = std::function<bool(std::function<void()> reward, std::function<void()> closedEarly)>;

    // The offer of this panel (made on first use).
    static AdOffer& of(Node& panel);

    // A touch of the offer's button: asks for an advertisement with `reward`. `shown` runs each time
    // an advertisement is put on screen for this offer (now or by a later attempt). True when one is
    // on screen now.
    bool ask(Show show, std::function<void()> reward, std::function<void()> shown = {});
    // After `seconds` of trying in which no advertisement could be shown, `withoutAd` runs instead
    // of waiting longer; `noticeKey` is the line shown meanwhile (it should say so).
    void giveUpAfter(double seconds, std::string noticeKey, std::function<void()> withoutAd);

    // The game is trying again for this offer (the offer is open and none was available).
    bool trying() const { return retry_.running(); }
    // Seconds tried so far without an advertisement shown.
    double triedFor() const { return triedFor_; }

    void onDisable() override;

private:
    bool attempt();
    Task retry();
    void say(const std::string& key);
    void quiet();

    Show show_;
    std::function<void()> reward_, shown_;
    double giveUpSeconds_ = 0;  // 0: the offer waits as long as it is open
    std::string giveUpNotice_;
    std::function<void()> withoutAd_;
    double triedFor_ = 0;
    TaskHandle retry_;
    Ref<Node> line_;
};

}  // namespace velmora
