#pragma once
// The autoplay of seat 0: on the human's turn it picks one of the betting buttons that are enabled,
// and the table then touches that button by name like a player would.
//   call    check or call, else all-in
//   ai      the betting AI's choice for seat 0, else as call when that button is disabled
//   random  any enabled button, uniformly
#include <functional>
#include <optional>

#include "table/betting_rules.hpp"
#include "table/table_options.hpp"

namespace velmora {

// The button that plays an action: check and call on bt_call, bbing and double on bt_bbing.
std::optional<BetButton> buttonOfAction(BETTING_TYPE action);

// The button to touch, or nothing when no button is enabled. `aiChoice` is consulted only by the
// "ai" policy; `randomBelow(n)` draws from 0 to n − 1 and is used only by "random".
std::optional<BetButton> chooseAutoplayButton(AutoplayPolicy policy, const BettingButtonsView& view,
                                              std::optional<BETTING_TYPE> aiChoice,
                                              const std::function<int(int)>& randomBelow);

}  // namespace velmora
