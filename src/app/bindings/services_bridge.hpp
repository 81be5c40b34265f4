#pragma once
// Connects the shared utilities' device services (clipboard, advertising identifier) to the engine's
// platform, and writes the analytics events into the data folder. GameBindings installs both.

#include "data/tables/analytics.hpp"
#include "data/tables/platform_services.hpp"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace velmora {

class Platform;

class PlatformServicesBridge : public PlatformServices {
public:
    explicit PlatformServicesBridge(Platform& p) : platform_(p) {}
    void copyToClipboard(const std::string& text) override;
    std::string clipboardText() const override;
    std::string advertisingId() const override;

private:
    Platform& platform_;
};

// Analytics events as JSON lines ({"t": seconds since the epoch, "event": name, "param": ..., "value": ...})
// appended to a file in the data folder.
class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    explicit JsonLinesAnalyticsSink(std::filesystem::path file);
    void logEvent(const AnalyticsEvent& event) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::ofstream out_;
    std::mutex mutex_;
};

}  // namespace velmora
