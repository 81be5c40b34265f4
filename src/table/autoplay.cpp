/*
 * Picks a betting button for an automatic turn from the view of enabled buttons. The AI's action
 * is first translated into its button, the random policy draws from the enabled ones, and the
 * remaining cases share one fixed preference order. The choice is returned and nothing is touched
 * here.
 */
#include "table/autoplay.hpp"

#include <vector>

namespace velmora {

std::optional<BetButton> buttonOfAction(BETTING_TYPE action) {
    switch (action) {
        case BETTING_TYPE::CHECK:
        case BETTING_TYPE::CALL: return BetButton::CALL;
        case BETTING_TYPE::DIE: return BetButton::DIE;
        case BETTING_TYPE::BBING:
        case BETTING_TYPE::DDADANG: return BetButton::BBING;
        case BETTING_TYPE::QUARTER: return BetButton::QUARTER;
        case BETTING_TYPE::HALF: return BetButton::HALF;
        case BETTING_TYPE::ALL_IN: return BetButton::ALLIN;
        default: break;
    }
    // SB, BB and EMPTY have no button, so an AI choice of that kind falls through to callChoice().
    return std::nullopt;
}

namespace {
std::optional<BetButton> callChoice(const BettingButtonsView& v) {
    // The order is the preference: die comes last, taken when neither call nor all-in is enabled.
    for (auto b : {BetButton::CALL, BetButton::ALLIN, BetButton::DIE})
        if (v[b].enabled) return b;
    return std::nullopt;
}
}  // namespace

std::optional<BetButton> chooseAutoplayButton(AutoplayPolicy policy, const BettingButtonsView& view,
                                              std::optional<BETTING_TYPE> aiChoice,
                                              const std::function<int(int)>& randomBelow) {
    switch (policy) {
        case AutoplayPolicy::AI:
            if (aiChoice) {
                auto b = buttonOfAction(*aiChoice);
                if (b && view[*b].enabled) return b;
            }
            return callChoice(view);
        case AutoplayPolicy::RANDOM: {
            std::vector<BetButton> enabled;
            for (int i = 0; i < BET_BUTTON_COUNT; ++i)
                if (view.buttons[i].enabled) enabled.push_back(static_cast<BetButton>(i));
            // Returning here keeps randomBelow from being asked for a number below 0.
            if (enabled.empty()) return std::nullopt;
            const int n = static_cast<int>(enabled.size());
            int k = randomBelow ? randomBelow(n) : 0;
            // A draw outside 0 to n − 1 becomes the first enabled button instead of an invalid
            // index.
            if (k < 0 || k >= n) k = 0;
            return enabled[static_cast<std::size_t>(k)];
        }
        case AutoplayPolicy::CALL:
        case AutoplayPolicy::NONE: break;
    }
    return callChoice(view);
}

}  // namespace velmora
