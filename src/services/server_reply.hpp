#pragma once
// Reading the server's answers: the envelope of "result_code" (always compared as text; a JSON number
// reads as its digits), "result_msg" (for the debug log only) and "result_data" (absent or null when
// there is none). A success whose body is not a JSON object, or has no readable "result_code", is
// treated like a failed exchange: the player sees the network message, nothing is changed.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct ServerReply {
    bool answered = false;  // false: no usable answer (network, error status, unreadable body)
    std::string error;      // why not answered
    std::string code;       // "200", "201", "300", ...
    std::string msg;
    nlohmann::json data;  // null when absent
    nlohmann::json body;  // the whole envelope (the game list's "log_page_url" lives beside it)

    bool is(std::string_view c) const { return answered && code == c; }
};

// Turns a sendData outcome into a reply.
ServerReply readReply(const std::string& result, const std::string& responseData);

namespace reply_field {
// A field read as text: a string as it is, an integer number as its digits; "" when absent or other.
std::string text(const nlohmann::json& object, std::string_view key);
// A field read as an integer: a number, or a string of digits with an optional minus; `otherwise`
// when absent, not a whole number, or out of range.
std::int64_t integer(const nlohmann::json& object, std::string_view key, std::int64_t otherwise = 0);
// The object/array under `key`, or null.
const nlohmann::json* object(const nlohmann::json& parent, std::string_view key);
const nlohmann::json* array(const nlohmann::json& parent, std::string_view key);
}  // namespace reply_field

}  // namespace velmora
