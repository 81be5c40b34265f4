#pragma once
// What the online panels share (a button by name is bound with onClickWithSound): setting a
// text by name, and showing a cached promotion picture.
#include "engine/graphics.hpp"
#include "engine/node.hpp"
#include "engine/ui.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace velmora::services_panel {

inline constexpr const char* CLICK = "button_click";
inline constexpr const char* CANCEL = "button_cancel";

// Sets the text of the object `name` below `panel` (its own text or its first child's).
void setText(Component& panel, std::string_view name, const std::string& text);
void setText(Node& parent, std::string_view name, const std::string& text);
// The same for a one-line text from outside (a game's title from the server): cut with "…" to the
// width of its object, so a long one keeps off what lies beside it.
void setFittedText(Node& parent, std::string_view name, const std::string& text);
void setFittedText(Component& panel, std::string_view name, const std::string& text);
// Shows the cached picture `file` of the promotion list in `image`, whole and centred; an image with
// no picture (missing, empty or not decodable) is hidden.
void showPicture(Image* image, const std::string& file);
// A line naming the server the online panels use; with the game's own server it adds that invitations
// and backups need a server shared with other players; offline it says there is none. `inOptions`
// words it for the options' server row, where the address is typed.
std::string serverNote(bool inOptions = false);

}  // namespace velmora::services_panel
