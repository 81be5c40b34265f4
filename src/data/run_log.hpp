#pragma once
// The run's record of events beyond the table's hands (the lobby's coffer, refill, gift, lucky box and
// options, with the saves that follow them). The app points it at the hand log of --log, so one file
// reads as the transcript of the whole run; without a log nothing is written.
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

class RunLog {
public:
    using Sink = std::function<void(std::string_view ev, const nlohmann::ordered_json& fields)>;
    // An empty sink stops the record.
    static void setSink(Sink sink) { sink_() = std::move(sink); }
    static bool active() { return static_cast<bool>(sink_()); }
    // `fields` is an object of the event's data.
    static void write(std::string_view ev, const nlohmann::ordered_json& fields) {
        if (sink_()) sink_()(ev, fields);
    }

private:
    static Sink& sink_() {
        static Sink s;
        return s;
    }
};

}  // namespace velmora
