#include "platform/sdk/native/FieldReader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine::native {

void FieldReader::Warn(std::string_view message) const {
    Log::Warning(source_ + ": " + std::string(message));
}

bool FieldReader::IsCleanText(std::string_view text, std::size_t maxLength, bool multiLine) {
    if (text.size() > maxLength) return false;
    return std::none_of(text.begin(), text.end(), [multiLine](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && !(multiLine && c == '\n')) || u == 0x7f;
    });
}

bool FieldReader::IsIdentifier(std::string_view text) {
    if (text.empty() || text.size() > 100) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

bool FieldReader::Text(const Json& j, const char* key, std::string& out, std::size_t maxLength, bool multiLine) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_string()) {
        Warn(std::string("\"") + key + "\" is not a string; keeping \"" + out + "\"");
        return false;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (!IsCleanText(text, maxLength, multiLine)) {
        Warn(std::string("\"") + key + "\" is longer than " + std::to_string(maxLength) +
             " characters or holds control characters; keeping \"" + out + "\"");
        return false;
    }
    out = text;
    return true;
}

bool FieldReader::Flag(const Json& j, const char* key, bool& out) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_boolean()) {
        Warn(std::string("\"") + key + "\" is not true or false; keeping " + (out ? "true" : "false"));
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool FieldReader::Number(const Json& j, const char* key, double& out, double min, double max) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    const double value = it->is_number() ? it->get<double>() : NAN;
    if (!std::isfinite(value) || value < min || value > max) {
        Warn(std::string("\"") + key + "\" must be a number from " + std::to_string(min) + " to " + std::to_string(max) +
             "; keeping " + std::to_string(out));
        return false;
    }
    out = value;
    return true;
}

bool FieldReader::Whole(const Json& j, const char* key, long long& out, long long min, long long max) const {
    auto it = j.find(key);
    if (it == j.end()) return false;
    bool ok = false;
    long long value = 0;
    if (it->is_number_unsigned()) {
        const auto u = it->get<unsigned long long>();
        ok = u <= static_cast<unsigned long long>(max);
        value = ok ? static_cast<long long>(u) : 0;
    } else if (it->is_number_integer()) {
        value = it->get<long long>();
        ok = true;
    }
    if (!ok || value < min || value > max) {
        Warn(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + " to " +
             std::to_string(max) + "; keeping " + std::to_string(out));
        return false;
    }
    out = value;
    return true;
}

}  // namespace engine::native
