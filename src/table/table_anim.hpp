#pragma once
// Small pieces the table's panels and controller share: finding an object's text, and the money
// count-up.
#include <string>

#include "core/money.hpp"
#include "engine/graphics.hpp"
#include "engine/tween.hpp"

namespace velmora {

// The text an object shows: its own text component, else the one on its child "Text"; null when
// there is neither (or no object).
TextBase* textOf(Node* n);

// Counts `text` from `from` up to `to` in about `seconds`, shown as `prefix` + the money text; an
// amount of 10^19 or more is shown at once. The count belongs to `owner` and stops with it.
TweenHandle countMoneyText(Node& owner, TextBase* text, const Money& from, const Money& to, double seconds,
                           const std::string& prefix = {});

}  // namespace velmora
