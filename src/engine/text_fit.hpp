#pragma once
// Cutting a one-line text to the width it is shown in: the longest start of it (whole characters)
// followed by "…", measured with the game's own fonts. For texts that come from outside (names
// from the server), which may be of any length.
#include <functional>
#include <string>

namespace velmora {

class TextBase;

// `text` as it is when `widthOf(text)` is at most `width`; otherwise its longest start of whole UTF-8
// characters that, followed by "…", is no wider than `width` (just "…" when nothing else fits).
std::string fitWithEllipsis(const std::string& text, float width,
                            const std::function<float(const std::string&)>& widthOf);

// Shows `text` in `t`, cut as above to the width of its object, measured in its font and size. An
// object without a size, or a run whose fonts cannot be opened, shows the text whole.
void setTextFitted(TextBase& t, const std::string& text);

}  // namespace velmora
