#include "engine/platform/ad_network.hpp"

#include <algorithm>

namespace velmora {

std::string_view adKindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

void FakeAdNetwork::initialize(const std::string& sdkKey) {
    key = sdkKey;
    if (events_.initialized) events_.initialized();
}

void FakeAdNetwork::load(AdKind kind, const std::string& unitId) {
    loads.emplace_back(kind, unitId);
    // Every request is logged above, but two loads of a waiting kind get one answer.
    if (std::find(pending_.begin(), pending_.end(), kind) != pending_.end()) return;
    pending_.push_back(kind);
    if (answerLoads) answerLoad();
}

bool FakeAdNetwork::answerLoad() {
    if (pending_.empty()) return false;
    const AdKind kind = pending_.front();
    // Dequeued before the callbacks, so a handler can queue the same kind again.
    pending_.erase(pending_.begin());
    held_[idx(kind)] = fill;
    if (fill) {
        if (events_.loaded) events_.loaded(kind);
    } else if (events_.loadFailed) {
        events_.loadFailed(kind, "no fill");
    }
    return true;
}

bool FakeAdNetwork::show(AdKind kind) {
    if (!isReady(kind)) return false;
    held_[idx(kind)] = false;
    showing_ = true;
    shownKind_ = kind;
    shows.push_back(kind);
    if (events_.displayed) events_.displayed(kind);
    return true;
}

void FakeAdNetwork::reward() {
    if (events_.rewardReceived) events_.rewardReceived();
}

void FakeAdNetwork::close() {
    if (!showing_) return;
    // Cleared first, so closing again from the handler reports nothing twice.
    showing_ = false;
    if (events_.hidden) events_.hidden(shownKind_);
}

}  // namespace velmora
