#pragma once
// The calling pattern of every advertisement in the game (see ads_manager.hpp for the contract):
// the primary network first, the fallback only when the primary has nothing ready.
#include <functional>

#include "engine/task.hpp"
#include <string_view>

#include "ads/ads_manager.hpp"

namespace velmora {

enum class AdSource { NONE, PRIMARY, FALLBACK };
// "none" | "primary" | "fallback"
std::string_view adSourceName(AdSource source);

// Shows a rewarded advertisement; `reward` runs once it has been watched to the end and closed.
// Answers which network shows it (NONE: neither had one; nothing happens).
AdSource showRewardedAd(std::function<void()> reward, std::function<void()> closedEarly = {});
// Shows an interstitial; the caller carries on at once.
AdSource showInterstitialAd();
// Makes both managers, so that they start loading (the app calls it at start-up; Instance() does
// the same on first use).
void startAds();
// Waits, like until(condition), for something the player does: checked every frame, but only every
// ad_timing::POLL_UNDER_AD seconds while an advertisement covers the screen (nothing under it can
// be touched then), so that a run on the virtual clock jumps over the advertisement instead of
// stepping through it frame by frame. Await it from a task: `co_await untilPastAds(...)`.
Task untilPastAds(std::function<bool()> condition);

// True while an advertisement of either network covers the screen, or a rewarded one has closed and
// its reward action (or early close) is still to come: the scene should wait for it.
bool adShowing();

}  // namespace velmora
