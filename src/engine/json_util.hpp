/*
 * Turns JSON values into the engine's math types, and answers a wrong shape with nullopt or with
 * the caller's fallback instead of an exception.
 */
#pragma once
// Readers for the small values of layout files: [x, y] or [x, y, z] vectors, a number for a uniform
// scale, "#RRGGBB" / [r, g, b, a] colours.

#include "engine/math.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace velmora {

using Json = nlohmann::ordered_json;

// An array needs at least two entries, all of them numbers; entries past the third are checked but
// not used. With defaultZ 1, [5, 6] gives (5, 6, 1).
inline std::optional<Vec3> readVec3(const Json& j, float defaultZ = 0) {
    if (j.is_number()) {
        float v = j.get<float>();
        return Vec3{v, v, v};
    }
    if (!j.is_array() || j.size() < 2) return std::nullopt;
    for (const auto& e : j)
        if (!e.is_number()) return std::nullopt;
    return Vec3{j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : defaultZ};
}

inline std::optional<Vec2> readVec2(const Json& j) {
    auto v = readVec3(j);
    if (!v) return std::nullopt;
    return v->xy();
}

inline std::optional<Color> readColor(const Json& j) {
    if (j.is_string()) return parseColor(j.get<std::string>());
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& e : j)
            if (!e.is_number()) return std::nullopt;
        // One channel above 1 makes the whole colour count as bytes, alpha included: [255, 51, 0,
        // 255] becomes (1, 0.2, 0, 1).
        bool bytes = false;
        for (const auto& e : j)
            if (e.get<float>() > 1.0f) bytes = true;
        float k = bytes ? 1.0f / 255.0f : 1.0f;
        return Color{j[0].get<float>() * k, j[1].get<float>() * k, j[2].get<float>() * k,
                     j.size() == 4 ? j[3].get<float>() * k : 1.0f};
    }
    return std::nullopt;
}

template <class T>
T readOr(const Json& j, const char* key, T fallback) {
    // On a value that is not an object, find() returns end(), so the fallback is used there too.
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        return it->template get<T>();
    } catch (...) {
        return fallback;
    }
}

}  // namespace velmora
