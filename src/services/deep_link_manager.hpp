#pragma once
// The deep-link listener: a persistent object the intro makes once. When the game was opened through
// a link it takes the inviter's identifier from it before the lobby starts, and it keeps listening for
// links that arrive while the game runs (onDeepLinkActivated), handling each the same way.
#include <string>

#include "engine/node.hpp"

namespace velmora {

class DeepLinkManager : public Component {
public:
    // Makes the listener below the engine's persistent objects, once per run.
    static DeepLinkManager& ensure(Engine& engine);

    void start() override;
    // A link that arrived while the game runs.
    static void onDeepLinkActivated(const std::string& url);
};

}  // namespace velmora
