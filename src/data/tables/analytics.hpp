#pragma once
// Analytics events: logged by name, optionally with one integer or text parameter, to the sink
// installed now. The default sink writes each event as a debug line (nothing in a release build);
// the game installs the real one when it knows the data folder. The event names the game uses are
// listed in AnalyticsEvents.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

struct AnalyticsEvent {
    std::string name;
    std::string param;                                              // empty for an event without a parameter
    std::variant<std::monostate, std::int32_t, std::string> value;  // monostate without a parameter

    bool hasParam() const { return !std::holds_alternative<std::monostate>(value); }
    // "name", or "name param=value" for an event with a parameter (for debug lines).
    std::string describe() const;

    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void logEvent(const AnalyticsEvent& event) = 0;
};

// Writes every event as a debug line.
class DebugLogAnalyticsSink : public AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override;
};

// Keeps every event in memory, in order (for tests and tools).
class RecordingAnalyticsSink : public AnalyticsSink {
public:
    void logEvent(const AnalyticsEvent& event) override;
    std::vector<AnalyticsEvent> events() const;
    std::vector<std::string> names() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<AnalyticsEvent> events_;
};

// The sink in use now. Never null: without an installed sink it is the debug-log sink.
AnalyticsSink& analyticsSink();
// Installs `sink` (not owned; it must outlive its use); null goes back to the debug-log sink.
void setAnalyticsSink(AnalyticsSink* sink);

// Installs a sink for the lifetime of this object, then restores the previous one.
class ScopedAnalyticsSink {
public:
    explicit ScopedAnalyticsSink(AnalyticsSink& sink);
    ~ScopedAnalyticsSink();
    ScopedAnalyticsSink(const ScopedAnalyticsSink&) = delete;
    ScopedAnalyticsSink& operator=(const ScopedAnalyticsSink&) = delete;

private:
    AnalyticsSink* previous_;
};

// The names of the events the game logs.
namespace AnalyticsEvents {
// The table starts in room 0..6.
inline constexpr std::array<std::string_view, 7> ROOM_ENTER{
    "room_enter_beginner1", "room_enter_beginner2", "room_enter_middle",      "room_enter_advanced",
    "room_enter_macau",     "room_enter_lasvegas",  "room_enter_lasvegas_vip"};
inline constexpr std::string_view ITEM_USE_1 = "item_use_1";
inline constexpr std::string_view ITEM_USE_2 = "item_use_2";
inline constexpr std::string_view AD_CARD_CHANGE = "rAD_card_change";
inline constexpr std::string_view AD_MONEY_50 = "rAD_money_50";
inline constexpr std::string_view AD_SHOP_ITEM = "rAD_Shop_item";
inline constexpr std::string_view AD_LUCKY_MONEY = "rAD_Lucky_money";
inline constexpr std::string_view AD_LUCKY_ITEM = "rAD_Lucky_item";
inline constexpr std::string_view AD_BANKRUPTCY = "rAD_bankruptcy";
inline constexpr std::string_view COFFER_DEPOSIT = "coffer_deposit";
inline constexpr std::string_view COFFER_WITHDRAW = "coffer_withdraw";
inline constexpr std::string_view CARD_CLASSIC = "card_classic";
inline constexpr std::string_view CARD_SIMPLE = "card_simple";
inline constexpr std::string_view CARD_FOUR_COLOUR = "card_four_colour";
// "card_" followed by the design chosen (event names take no hyphen: "four-colour" is "four_colour").
inline std::string cardChosen(std::string_view design) {
    std::string name = "card_" + std::string(design);
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}
// The room's event name; empty for a room outside 0..6.
inline std::string_view roomEnter(int room) {
    return room >= 0 && room < 7 ? ROOM_ENTER[static_cast<std::size_t>(room)] : std::string_view{};
}
}  // namespace AnalyticsEvents

}  // namespace velmora
