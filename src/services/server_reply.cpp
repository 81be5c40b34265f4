/*
 * Reads the server's JSON envelope and gives the rest of the services tolerant access to its
 * fields. readReply() accepts a body only if it is an object with a readable "result_code";
 * otherwise it returns an unanswered reply with the reason in error. The reply_field helpers then
 * read single values, and a missing key or wrong type gives an empty text, the caller's default or
 * a null pointer instead of an exception.
 */
#include "services/server_reply.hpp"

#include <charconv>

#include "core/json_read.hpp"
namespace velmora {
namespace {

// A JSON value read as text: strings as they are, whole numbers as their digits.
std::optional<std::string> asText(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    // Tested before the signed case because is_number_integer() is true for unsigned values too,
    // and those above INT64_MAX would not fit the signed type.
    if (v.is_number_unsigned()) return std::to_string(v.get<std::uint64_t>());
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (d == static_cast<double>(static_cast<std::int64_t>(d)) && d > -9e15 && d < 9e15)
            return std::to_string(static_cast<std::int64_t>(d));
    }
    return std::nullopt;
}

}  // namespace

// Callers should look at answered first: it is set only after the code has been read, and until
// then only error is filled in.
ServerReply readReply(const std::string& result, const std::string& responseData) {
    ServerReply r;
    if (result != "success") {
        r.error = responseData.empty() ? "no answer" : responseData;
        return r;
    }
    nlohmann::json body = readJson(responseData);
    if (body.is_discarded() || !body.is_object()) {
        r.error = "the answer is not a server reply";
        return r;
    }
    auto code = body.find("result_code");
    // The code may come as a number or a string: 200 and "200" both become "200", so callers
    // compare texts. A null, boolean or object counts as no code.
    std::optional<std::string> codeText = code == body.end() ? std::nullopt : asText(*code);
    if (!codeText) {
        r.error = "the answer has no result code";
        return r;
    }
    r.answered = true;
    r.code = *codeText;
    r.msg = reply_field::text(body, "result_msg");
    // Copied out before body is moved from on the next line; the other order would find nothing
    // left to copy.
    if (auto d = body.find("result_data"); d != body.end()) r.data = *d;
    r.body = std::move(body);
    return r;
}

namespace reply_field {

// An absent key, an unreadable value and a real empty string all give "", so a caller cannot tell
// them apart.
std::string text(const nlohmann::json& object, std::string_view key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    if (it == object.end()) return {};
    return asText(*it).value_or(std::string());
}

std::int64_t integer(const nlohmann::json& object, std::string_view key, std::int64_t otherwise) {
    if (!object.is_object()) return otherwise;
    auto it = object.find(key);
    if (it == object.end()) return otherwise;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_unsigned()) {
        auto u = it->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(INT64_MAX) ? otherwise : static_cast<std::int64_t>(u);
    }
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        std::int64_t v = 0;
        // The whole string must be the number: "12" gives 12, while "12a", " 12", "+12" and a
        // value beyond 64 bits give the caller's default.
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return v;
    }
    return otherwise;
}

// The pointer leads into parent, so it is valid only while parent lives unchanged; do not call
// this on a temporary.
const nlohmann::json* object(const nlohmann::json& parent, std::string_view key) {
    if (!parent.is_object()) return nullptr;
    auto it = parent.find(key);
    return it != parent.end() && it->is_object() ? &*it : nullptr;
}

// The same lifetime rule holds here. An empty array still gives a pointer, so "no entries" differs
// from "no list".
const nlohmann::json* array(const nlohmann::json& parent, std::string_view key) {
    if (!parent.is_object()) return nullptr;
    auto it = parent.find(key);
    return it != parent.end() && it->is_array() ? &*it : nullptr;
}

}  // namespace reply_field
}  // namespace velmora
