#pragma once
// An advertising network as the game's ad managers drive it: initialise with the account's key, load
// an advertisement of a kind for a unit identifier, ask whether one is ready, show it, and listen to
// its events (loaded, load failed, displayed, display failed, hidden, reward received).
//
// Events may come at any later moment, never from inside the call that caused them, except where a
// call says so; receivers only set flags and start loads from them. One advertisement per kind is
// held at a time: a load while one is held replaces it, a show uses it up.
//
// DesktopAdNetwork (desktop_ad_network.hpp) is the stand-in of a real network on a desktop;
// FakeAdNetwork below answers as a test tells it to.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class AdKind : std::uint8_t { Interstitial, Rewarded };
std::string_view adKindName(AdKind kind);  // "interstitial" | "rewarded"

struct AdNetworkEvents {
    std::function<void()> initialized;
    std::function<void(AdKind)> loaded;
    std::function<void(AdKind, const std::string& error)> loadFailed;
    std::function<void(AdKind)> displayed;
    std::function<void(AdKind, const std::string& error)> displayFailed;
    std::function<void(AdKind)> hidden;    // the player closed it
    std::function<void()> rewardReceived;  // a rewarded advertisement was watched to the end
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Replaces the receiver of every later event.
    void setEvents(AdNetworkEvents events) { events_ = std::move(events); }

    // Starts the network with the account's key; `initialized` follows.
    virtual void initialize(const std::string& sdkKey) = 0;
    // Starts loading one advertisement of `kind`; `loaded` or `loadFailed` follows. A load while one
    // of that kind is already loading is merged into it (one answer).
    virtual void load(AdKind kind, const std::string& unitId) = 0;
    // Drops a held advertisement of that kind (nothing when none is held).
    virtual void discard(AdKind kind) = 0;
    virtual bool isReady(AdKind kind) const = 0;
    // Shows the held advertisement over the game; false (and nothing else) when none is ready.
    // Then `displayed`, for a rewarded one `rewardReceived` once it has been watched long enough,
    // and `hidden` when the player closes it.
    virtual bool show(AdKind kind) = 0;
    // True while an advertisement of this network covers the screen.
    virtual bool showing() const = 0;

protected:
    AdNetworkEvents events_;
};

// A network for tests: loads answer at once (filled or not, as `fill` says) unless `answerLoads` is
// false, in which case answerLoad() answers the oldest pending one. A shown advertisement stays on
// screen until the test calls reward() and close(), in either order.
class FakeAdNetwork : public AdNetwork {
public:
    void initialize(const std::string& sdkKey) override;
    void load(AdKind kind, const std::string& unitId) override;
    void discard(AdKind kind) override { held_[idx(kind)] = false; }
    bool isReady(AdKind kind) const override { return held_[idx(kind)] && !showing_; }
    bool show(AdKind kind) override;
    bool showing() const override { return showing_; }

    // The pending load's answer; false when no load is pending.
    bool answerLoad();
    void reward();
    void close();

    bool fill = true;
    bool answerLoads = true;
    std::string key;
    std::vector<std::pair<AdKind, std::string>> loads;  // every load asked for: kind, unit identifier
    std::vector<AdKind> shows;                          // every advertisement shown
    int discards = 0;

private:
    static int idx(AdKind k) { return k == AdKind::Rewarded ? 1 : 0; }
    std::vector<AdKind> pending_;
    bool held_[2] = {false, false};
    bool showing_ = false;
    AdKind shownKind_ = AdKind::Interstitial;
};

}  // namespace velmora
