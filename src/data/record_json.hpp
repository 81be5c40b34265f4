#pragma once
// Saved records and packets as JSON objects, field by field in declaration order.
//
// A record lists its public fields once:
//
//     struct Game {
//         std::int32_t myItem = 0;
//         std::string gameMoney;
//         static constexpr auto jsonFields() {
//             return std::make_tuple(jsonField("myItem", &Game::myItem), jsonField("gameMoney", &Game::gameMoney));
//         }
//     };
//
// Writing gives {"myItem":10,"gameMoney":"1000000000"} with the keys in that order. Reading is
// forgiving, because stored and received texts are outside input: a missing field, or one of the
// wrong JSON type (a text where a number belongs, a number out of the field's range), gets the
// field's zero or empty value; unknown keys are ignored. Fields may be booleans, integers, floating
// point numbers, texts, other records, and std::vector or std::array of those.
#include <array>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/json_read.hpp"

namespace velmora {

using ordered_json = nlohmann::ordered_json;

template <class C, class M>
struct JsonField {
    const char* name;
    M C::*member;
};

template <class C, class M>
constexpr JsonField<C, M> jsonField(const char* name, M C::*member) {
    return {name, member};
}

template <class T>
concept JsonRecord = requires {
    T::jsonFields();
};

namespace record_json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

}  // namespace record_json_detail

template <class T>
ordered_json toJson(const T& value);

template <class T>
ordered_json toJson(const T& value) {
    using namespace record_json_detail;
    if constexpr (JsonRecord<T>) {
        ordered_json obj = ordered_json::object();
        std::apply([&](const auto&... f) { ((obj[f.name] = toJson(value.*(f.member))), ...); }, T::jsonFields());
        return obj;
    } else if constexpr (IsVector<T>::value || IsArray<T>::value) {
        ordered_json arr = ordered_json::array();
        for (const auto& e : value) arr.push_back(toJson(e));
        return arr;
    } else if constexpr (std::same_as<T, bool>) {
        return ordered_json(value);
    } else if constexpr (Integer<T>) {
        // Unsigned 8-bit fields are numbers in JSON, not characters.
        if constexpr (std::is_signed_v<T>)
            return ordered_json(static_cast<std::int64_t>(value));
        else
            return ordered_json(static_cast<std::uint64_t>(value));
    } else if constexpr (std::floating_point<T>) {
        return ordered_json(static_cast<double>(value));
    } else {
        static_assert(std::same_as<T, std::string>, "unsupported field type");
        return ordered_json(value);
    }
}

// Reads `j` into `out`; a value of the wrong type leaves the zero value T{}.
template <class T>
void fromJsonValue(const ordered_json& j, T& out);

template <class T>
void fromJsonValue(const ordered_json& j, T& out) {
    using namespace record_json_detail;
    out = T{};
    if constexpr (JsonRecord<T>) {
        if (!j.is_object()) return;
        std::apply(
            [&](const auto&... f) {
                (([&] {
                     auto it = j.find(f.name);
                     if (it != j.end()) fromJsonValue(*it, out.*(f.member));
                 }()),
                 ...);
            },
            T::jsonFields());
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return;
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) fromJsonValue(j[i], out[i]);
    } else if constexpr (IsArray<T>::value) {
        if (!j.is_array()) return;
        for (std::size_t i = 0; i < out.size() && i < j.size(); ++i) fromJsonValue(j[i], out[i]);
    } else if constexpr (std::same_as<T, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
    } else if constexpr (Integer<T>) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(L::max())) out = static_cast<T>(v);
        } else if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (v >= static_cast<std::int64_t>(L::min()) && v <= static_cast<std::int64_t>(L::max()))
                    out = static_cast<T>(v);
            } else {
                if (v >= 0 && static_cast<std::uint64_t>(v) <= static_cast<std::uint64_t>(L::max()))
                    out = static_cast<T>(v);
            }
        } else if (j.is_number_float()) {
            // 2.0 is accepted as 2; fractions and values outside the range are not numbers of this field.
            const double v = j.get<double>();
            if (std::isfinite(v) && std::trunc(v) == v && v >= static_cast<double>(L::min()) &&
                v < static_cast<double>(L::max()) + 1.0)
                out = static_cast<T>(v);
        }
    } else if constexpr (std::floating_point<T>) {
        if (j.is_number()) out = j.get<T>();
    } else {
        static_assert(std::same_as<T, std::string>, "unsupported field type");
        if (j.is_string()) out = j.get<std::string>();
    }
}

// The record's JSON text, compact, UTF-8 (invalid bytes in a text become U+FFFD rather than failing).
template <JsonRecord T>
std::string recordToText(const T& record) {
    return toJson(record).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The record parsed from `text`, or none when the text is not a JSON object.
template <JsonRecord T>
std::optional<T> recordFromText(std::string_view text) {
    ordered_json j = readJson<ordered_json>(text);
    if (!j.is_object()) return std::nullopt;
    T out{};
    fromJsonValue(j, out);
    return out;
}

}  // namespace velmora
