#pragma once
// Links that arrive while the game runs. On the desktop a second `velmora --deeplink URL` finds the
// saved game in use by the running copy; it leaves the link in the data folder's inbox and ends, and
// the running game picks the link up within a second and handles it like its launch link.
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {

class Engine;

inline constexpr const char* kDeepLinkInbox = "deeplink.inbox";

// Appends `url` to the inbox of `dataDir`; false when it cannot be written.
bool handOverDeepLink(const std::filesystem::path& dataDir, const std::string& url);
// Takes every link waiting in the inbox (the inbox is emptied).
std::vector<std::string> takeDeepLinks(const std::filesystem::path& dataDir);
// Watches the inbox once a second for the rest of the run.
void watchDeepLinkInbox(Engine& engine, std::filesystem::path dataDir);

}  // namespace velmora
