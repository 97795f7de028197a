#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// Mapping with "members present replace, members absent keep": each Read leaves `out` as it
/// was when the member is missing or of the wrong type, and returns whether it replaced it.
/// Malformed data from outside never throws.
template <class J>
bool Read(const J& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->template get<bool>();
    return true;
}

template <class J>
bool Read(const J& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    if (it->is_number_integer()) {
        const auto v = it->template get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }
    const double d = it->template get<double>();
    if (!(d >= INT32_MIN && d <= INT32_MAX) || d != static_cast<double>(static_cast<long long>(d))) return false;
    out = static_cast<int>(d);
    return true;
}

template <class J>
bool Read(const J& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->template get<float>();
    return true;
}

template <class J>
bool Read(const J& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->template get<std::string>();
    return true;
}

/// Vectors are arrays of numbers: [x, y] or [x, y, z].
template <class J>
bool Read(const J& j, const char* key, Vector3& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return false;
    for (const auto& v : *it)
        if (!v.is_number()) return false;
    out = {(*it)[0].template get<float>(), (*it)[1].template get<float>(), (*it)[2].template get<float>()};
    return true;
}

template <class J>
bool Read(const J& j, const char* key, Vector2& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2) return false;
    for (const auto& v : *it)
        if (!v.is_number()) return false;
    out = {(*it)[0].template get<float>(), (*it)[1].template get<float>()};
    return true;
}

/// Rotations are written as Euler angles in degrees, [x, y, z].
template <class J>
bool ReadEuler(const J& j, const char* key, Quaternion& out) {
    Vector3 e;
    if (!Read(j, key, e)) return false;
    out = Quaternion::Euler(e);
    return true;
}

inline Json ToJson(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace engine
