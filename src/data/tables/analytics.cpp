/*
 * Delivers analytics events to the installed sink through one process-wide atomic pointer. Null
 * there stands for the debug-line sink, so analyticsSink() can hand back a reference. The
 * recording sink guards its list with a mutex and returns copies, which stay valid after later
 * events or a clear().
 */
#include "data/tables/analytics.hpp"

#include <atomic>

#include "data/tables/text_format.hpp"

#include "data/tables/debug_log.hpp"

namespace velmora {

namespace {

std::atomic<AnalyticsSink*> g_installed{nullptr};

AnalyticsSink& defaultSink() {
    static DebugLogAnalyticsSink s;
    return s;
}

}  // namespace

std::string AnalyticsEvent::describe() const {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return textFormat("{} {}={}", name, param, *i);
    if (const auto* s = std::get_if<std::string>(&value)) return textFormat("{} {}={}", name, param, *s);
    return name;
}

void DebugLogAnalyticsSink::logEvent(const AnalyticsEvent& event) {
    DEBUG_LOG("analytics: " + event.describe());
    (void)event;
}

void RecordingAnalyticsSink::logEvent(const AnalyticsEvent& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
}

std::vector<AnalyticsEvent> RecordingAnalyticsSink::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> RecordingAnalyticsSink::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) out.push_back(e.name);
    return out;
}

void RecordingAnalyticsSink::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

AnalyticsSink& analyticsSink() {
    // Pairs with the release store in setAnalyticsSink: a thread that sees the new pointer also
    // sees the sink as it was set up before installation.
    AnalyticsSink* s = g_installed.load(std::memory_order_acquire);
    return s != nullptr ? *s : defaultSink();
}

void setAnalyticsSink(AnalyticsSink* sink) { g_installed.store(sink, std::memory_order_release); }

// Scopes must end in reverse order of their creation, because each puts back the pointer it found,
// null included.
ScopedAnalyticsSink::ScopedAnalyticsSink(AnalyticsSink& sink) : previous_(g_installed.load()) {
    setAnalyticsSink(&sink);
}

ScopedAnalyticsSink::~ScopedAnalyticsSink() { setAnalyticsSink(previous_); }

}  // namespace velmora
