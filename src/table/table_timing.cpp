/*
 * Computes table waits in seconds from the speed setting.
 */
#include "table/table_timing.hpp"

#include "data/tables/game_info.hpp"

namespace velmora::table_timing {

double baseSpeedStep() { return static_cast<double>(GameInfo::GAME_BASE_SPEED); }

double speedWait(int speed, double base) { return baseSpeedStep() * speed + base; }

double npcThinkTime(int speed, int receiveCount, bool headsUpWithHuman, int r) {
    const double speedTerm = baseSpeedStep() * speed;
    if (receiveCount < 7) return speedTerm;
    const double step = headsUpWithHuman ? 0.6 : 0.3;
    // Adding 1 keeps a pause even for r = 0; at speed 0, r = 2 heads-up gives 3 × 0.6 = 1.8
    // seconds.
    return (r + 1) * step + speedTerm;
}

}  // namespace velmora::table_timing
