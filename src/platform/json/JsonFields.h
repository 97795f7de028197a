#pragma once

#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// A finite number within float range.
template <class J>
bool Number(const J& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.template get<double>();
    if (!std::isfinite(d) || d > FLT_MAX || d < -FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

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
    if (it->is_number_unsigned()) {
        const auto v = it->template get<unsigned long long>();
        if (v > static_cast<unsigned long long>(INT32_MAX)) return false;
        out = static_cast<int>(v);
        return true;
    }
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

/// Floats must be finite and within float range.
template <class J>
bool Read(const J& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    const double d = it->template get<double>();
    if (!std::isfinite(d) || d > FLT_MAX || d < -FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

template <class J>
bool Read(const J& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return false;
    out = it->template get<std::string>();
    return true;
}

/// A list of texts; members of other types in it are passed over.
template <class J>
bool Read(const J& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return false;
    out.clear();
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.template get<std::string>());
    return true;
}

/// Vectors are arrays of numbers: [x, y] or [x, y, z].
template <class J>
bool Read(const J& j, const char* key, Vector3& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 3) return false;
    Vector3 v;
    if (!Number((*it)[0], v.x) || !Number((*it)[1], v.y) || !Number((*it)[2], v.z)) return false;
    out = v;
    return true;
}

template <class J>
bool Read(const J& j, const char* key, Vector2& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() != 2) return false;
    Vector2 v;
    if (!Number((*it)[0], v.x) || !Number((*it)[1], v.y)) return false;
    out = v;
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
