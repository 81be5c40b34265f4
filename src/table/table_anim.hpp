#pragma once
// Small animations the table's panels and controller share.
#include <string>

#include "core/money.hpp"
#include "engine/graphics.hpp"
#include "engine/tween.hpp"

namespace velmora {

// Counts `text` from `from` up to `to` in about `seconds`, shown as `prefix` + the money text; an
// amount of 10^19 or more is shown at once. The count belongs to `owner` and stops with it.
TweenHandle countMoneyText(Node& owner, TextBase* text, const Money& from, const Money& to, double seconds,
                           const std::string& prefix = {});

}  // namespace velmora
