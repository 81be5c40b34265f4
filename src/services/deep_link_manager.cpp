/*
 * Keeps one listener node under the persistent root and copies an inviter's id out of incoming
 * links into GameInfo::recommend_id. The launch link is read in start(), and later links go
 * through the same static handler.
 */
#include "services/deep_link_manager.hpp"

#include "data/tables/game_info.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/registry.hpp"
#include "services/referral_rules.hpp"

namespace velmora {

namespace {
RegisterComponent<DeepLinkManager> registerDeepLinkManager{"DeepLinkManager"};
}

DeepLinkManager& DeepLinkManager::ensure(Engine& engine) {
    Node& root = engine.persistentRoot();
    // A node that exists without the component does not count; a new child is then made.
    if (Node* existing = root.findOptional("DeepLinkManager"))
        if (auto* m = existing->getComponent<DeepLinkManager>()) return *m;
    return root.createChild("DeepLinkManager").addComponent<DeepLinkManager>();
}

void DeepLinkManager::start() {
    const std::string launch = engine().platform().deepLink();
    if (!launch.empty()) onDeepLinkActivated(launch);
}

void DeepLinkManager::onDeepLinkActivated(const std::string& url) {
    auto inviter = inviterFromDeepLink(url);
    logDebug("deep link {} → {}", url, inviter ? *inviter : std::string("(no inviter)"));
    // A link without an inviter leaves an earlier id in place; one with an inviter replaces it.
    if (inviter) GameInfo::recommend_id = *inviter;
}

}  // namespace velmora
