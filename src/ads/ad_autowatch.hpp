#pragma once
// Closes the house advertisements of the desktop networks by touching their "AdClose" button the way
// a player would, for unattended runs: either once the countdown has run out (the advertisement is
// watched to the end) or a moment after it appeared (before any reward).
#include "engine/node.hpp"

namespace velmora {

enum class AdWatch { NONE, TO_END, EARLY };

class AdAutoWatch : public Component {
public:
    // Seconds an early close waits after the advertisement appeared (well before any reward).
    static constexpr double EARLY_CLOSE = 1.0;
    AdWatch policy = AdWatch::TO_END;
    void update(float dt) override;

    // Puts one watcher under the engine's persistent root (none for NONE).
    static void install(AdWatch policy);

private:
    double seenAt_ = -1;
    const void* seen_ = nullptr;
};

}  // namespace velmora
