/*
 * Passes links between two processes through a text file in the data folder, one link per line.
 * The second process appends with handOverDeepLink; the running one polls with a task that takes
 * the waiting links and gives them to DeepLinkManager in the order they were written.
 */
#include "app/online/deep_link_inbox.hpp"

#include "engine/engine.hpp"
#include "services/deep_link_manager.hpp"

#include <fstream>
#include <system_error>

namespace velmora {
namespace {

constexpr double POLL_SECONDS = 1.0;
// A link longer than this is no link of the game's.
constexpr std::size_t MAX_LINK = 2048;

// The folder is taken by value so the coroutine keeps its own copy across the waits, after the
// caller has returned.
Task watch(std::filesystem::path dataDir) {
    for (;;) {
        co_await wait(POLL_SECONDS);
        for (const std::string& link : takeDeepLinks(dataDir)) DeepLinkManager::onDeepLinkActivated(link);
    }
}

}  // namespace

bool handOverDeepLink(const std::filesystem::path& dataDir, const std::string& url) {
    // A line break inside a link would be read back as two links, so such a link is refused before
    // the file is opened.
    if (url.size() > MAX_LINK || url.find_first_of("\r\n") != std::string::npos) return false;
    std::ofstream out(dataDir / kDeepLinkInbox, std::ios::app);
    out << url << '\n';
    return static_cast<bool>(out);
}

std::vector<std::string> takeDeepLinks(const std::filesystem::path& dataDir) {
    const std::filesystem::path inbox = dataDir / kDeepLinkInbox;
    const std::filesystem::path taken = dataDir / (std::string(kDeepLinkInbox) + ".taken");
    std::error_code ec;
    if (!std::filesystem::exists(inbox, ec)) return {};
    // Renamed first, so a link written meanwhile goes into a new inbox instead of being lost.
    std::filesystem::rename(inbox, taken, ec);
    if (ec) return {};
    std::vector<std::string> links;
    std::ifstream in(taken);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.size() <= MAX_LINK) links.push_back(line);
    in.close();
    std::filesystem::remove(taken, ec);
    return links;
}

void watchDeepLinkInbox(Engine& engine, std::filesystem::path dataDir) { engine.startTask(watch(std::move(dataDir))); }

}  // namespace velmora
