#pragma once
// What the lobby's panels share (a button by name is bound with onClickWithSound): showing
// a text by name, the two label colours of a chosen and an unchosen button, and saving records
// together with their lines in the run's log.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/graphics.hpp"
#include "engine/math.hpp"
#include "engine/ui.hpp"

namespace velmora::lobby_panel {

inline constexpr const char* CLICK = "button_click";
inline constexpr const char* CANCEL = "button_cancel";
inline constexpr Color WHITE{1, 1, 1, 1};
inline constexpr Color BLACK{0, 0, 0, 1};
inline constexpr Color GREY{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color OPTION_GREY{144.0f / 255.0f, 144.0f / 255.0f, 144.0f / 255.0f, 1};

// The text of the object `name` below the panel (its own text, or its first child's).
TextBase* textNamed(Component& panel, std::string_view name);
void setText(TextBase* t, const std::string& text);

// Saves the records in one transaction (in the order given) and writes one "save" line per record to
// the run's log: {"key", and "gameMoney" for GAME, "coffer" for EVENT_LOG}. False when the store
// refused; the failure goes to the engine's log.
bool saveRecords(std::initializer_list<std::string_view> keys);

}  // namespace velmora::lobby_panel
