#pragma once
// A short message over the current scene: a box in the middle of the screen with the text, shown
// for a few seconds and then faded out; a touch on it closes it at once. It is made from the
// template "Prefabs/Notice" under the scene's first canvas.
#include <string>

namespace velmora {

class Engine;
class Node;

namespace notice_banner {
inline constexpr float SHOWN_SECONDS = 5.0f;
inline constexpr float FADE_SECONDS = 0.5f;
}  // namespace notice_banner

// The banner's object, or null when the scene has no canvas or the template is missing.
Node* showNoticeBanner(Engine& engine, const std::string& text);

}  // namespace velmora
