/*
 * Passes clipboard and advertising identifier requests to the engine's platform, and writes
 * analytics events as one JSON object per line to a file that stays open in append mode.
 */
#include "app/bindings/services_bridge.hpp"

#include "engine/log.hpp"
#include "engine/platform/platform.hpp"

#include <nlohmann/json.hpp>

#include <chrono>

namespace velmora {

void PlatformServicesBridge::copyToClipboard(const std::string& text) { platform_.setClipboard(text); }
std::string PlatformServicesBridge::clipboardText() const { return platform_.clipboard(); }
std::string PlatformServicesBridge::advertisingId() const { return platform_.advertisingId(); }

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    // ec takes the error in place of an exception; a folder that could not be made shows up as the
    // failed open below.
    std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::app);
    if (!out_) logWarn("cannot write analytics to {}", file_.string());
}

void JsonLinesAnalyticsSink::logEvent(const AnalyticsEvent& event) {
    nlohmann::ordered_json j;
    using namespace std::chrono;
    // Seconds with a millisecond fraction: 1500 ms is written as 1.5.
    j["t"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;
    j["event"] = event.name;
    if (event.hasParam()) {
        j["param"] = event.param;
        if (auto* i = std::get_if<std::int32_t>(&event.value))
            j["value"] = *i;
        else if (auto* s = std::get_if<std::string>(&event.value))
            j["value"] = *s;
    }
    // One event's line and flush finish before another thread's begin.
    std::lock_guard lock(mutex_);
    if (out_) {
        out_ << j.dump() << '\n';
        out_.flush();
    }
}

}  // namespace velmora
