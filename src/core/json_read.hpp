#pragma once
// Reading JSON that comes from outside the program: server replies, saved records, promotion lists,
// configuration files, the tool's input and the server's request bodies.
//
// nlohmann/json builds, copies and destroys nested values recursively, so a text nested a few hundred
// thousand levels deep ("[[[[...") would overflow the stack while it is read or later copied. Every
// outside text is therefore first walked by a SAX pass that counts the nesting and builds nothing (the
// SAX parser itself keeps its stack on the heap); a text nested deeper than the limit is refused
// before any value is built, exactly as a text that is not JSON at all.
//
// Header only: the game, the tool and the server include it, and it needs nothing but nlohmann/json.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace velmora {

// The deepest nesting an outside text may have. Nothing the game or its server writes comes near it
// (a saved record or a reply is two or three levels deep, a layout about a dozen).
inline constexpr std::size_t MAX_JSON_DEPTH = 64;

namespace json_read_detail {

// Counts open objects and arrays; stops the parse as soon as the count passes the limit.
template <class J>
class DepthCounter {
public:
    using number_integer_t = typename J::number_integer_t;
    using number_unsigned_t = typename J::number_unsigned_t;
    using number_float_t = typename J::number_float_t;
    using string_t = typename J::string_t;
    using binary_t = typename J::binary_t;

    explicit DepthCounter(std::size_t most) : most_(most) {}

    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(number_integer_t) { return true; }
    bool number_unsigned(number_unsigned_t) { return true; }
    bool number_float(number_float_t, const string_t&) { return true; }
    bool string(string_t&) { return true; }
    bool binary(binary_t&) { return true; }
    bool start_object(std::size_t) { return open(); }
    bool key(string_t&) { return true; }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    bool tooDeep() const { return tooDeep_; }

private:
    bool open() {
        if (++depth_ > most_) {
            tooDeep_ = true;
            return false;
        }
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }

    std::size_t most_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace json_read_detail

// What readJsonChecked found: the value (discarded when the text was refused) and, for a refusal,
// whether it was the nesting.
template <class J>
struct JsonRead {
    J value = J(J::value_t::discarded);
    bool tooDeep = false;
    bool ok() const { return !value.is_discarded(); }
};

// True when `text` opens more than `maxDepth` objects and arrays inside each other before it ends
// or stops being JSON; only the SAX pass runs, nothing is built. For callers that parse with
// exceptions afterwards to report a syntax error in their own words.
template <class J = nlohmann::json>
bool jsonTooDeep(std::string_view text, std::size_t maxDepth = MAX_JSON_DEPTH) {
    json_read_detail::DepthCounter<J> counter(maxDepth);
    return !J::sax_parse(text, &counter) && counter.tooDeep();
}

// `text` parsed as one JSON value, or a discarded value when it is not JSON or is nested deeper than
// `maxDepth` (an object or array at the top is depth 1).
template <class J = nlohmann::json>
JsonRead<J> readJsonChecked(std::string_view text, std::size_t maxDepth = MAX_JSON_DEPTH) {
    JsonRead<J> out;
    json_read_detail::DepthCounter<J> counter(maxDepth);
    if (!J::sax_parse(text, &counter)) {
        out.tooDeep = counter.tooDeep();
        return out;
    }
    out.value = J::parse(text, nullptr, /*allow_exceptions=*/false);
    return out;
}

// The same, giving only the value (discarded when refused), in place of J::parse(text, nullptr, false).
template <class J = nlohmann::json>
J readJson(std::string_view text, std::size_t maxDepth = MAX_JSON_DEPTH) {
    return std::move(readJsonChecked<J>(text, maxDepth).value);
}

}  // namespace velmora
