/*
 * Checks JSON values one field at a time and hands over only those that pass. Text, Flag, Number
 * and Whole share one contract: a missing key returns false silently, a bad value returns false
 * with a warning that names the source, and either way the caller's variable keeps what it held.
 * Callers therefore set their default first. Text also runs its string through IsCleanText, which
 * rests on IsUtf8.
 */
#include "platform/sdk/native/FieldReader.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine::native {

void FieldReader::Warn(std::string_view message) const { Log::Warning(source_ + ": " + std::string(message)); }

namespace {

/// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, at most U+10FFFF.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int length = 0;
        // The smallest code that needs this many bytes. The pair C0 AF decodes to 0x2F, below the
        // 0x80 of two-byte forms, and is refused as overlong.
        unsigned min = 0, code = 0;
        if (c < 0x80) length = 1, code = c;
        else if ((c & 0xe0) == 0xc0) length = 2, code = c & 0x1f, min = 0x80;
        else if ((c & 0xf0) == 0xe0) length = 3, code = c & 0x0f, min = 0x800;
        else if ((c & 0xf8) == 0xf0) length = 4, code = c & 0x07, min = 0x10000;
        else return false;
        // Refuses a sequence cut off by the end of the text, and keeps the loop below from reading
        // past it.
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            code = (code << 6) | (next & 0x3f);
        }
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}

}  // namespace

// The length is counted in bytes, so an accented letter stored as two bytes uses up two.
// Multi-line text gains the newline alone; tabs and carriage returns are still refused.
bool FieldReader::IsCleanText(std::string_view text, std::size_t maxLength, bool multiLine) {
    if (text.size() > maxLength || !IsUtf8(text)) return false;
    return std::none_of(text.begin(), text.end(), [multiLine](char c) {
        // Where char is signed, the bytes of non-ASCII letters are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return (u < 0x20 && !(multiLine && c == '\n')) || u == 0x7f;
    });
}

bool FieldReader::IsIdentifier(std::string_view text) {
    if (text.empty() || text.size() > 100) return false;
    // Spelled-out ASCII ranges keep the result independent of the locale.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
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
    // NAN stands in for a value that is no number, so the isfinite test below refuses it with the
    // same warning as one out of range.
    const double value = it->is_number() ? it->get<double>() : NAN;
    if (!std::isfinite(value) || value < min || value > max) {
        Warn(std::string("\"") + key + "\" must be a number from " + std::to_string(min) + " to " +
             std::to_string(max) + "; keeping " + std::to_string(out));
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
    // Tested first because is_number_integer is true for unsigned values too, and one above the
    // signed range would wrap if read as signed. Comparing with max before the cast prevents that.
    if (it->is_number_unsigned()) {
        const auto u = it->get<unsigned long long>();
        ok = u <= static_cast<unsigned long long>(max);
        value = ok ? static_cast<long long>(u) : 0;
    } else if (it->is_number_integer()) {
        value = it->get<long long>();
        ok = true;
    }
    // A number written as 12.0 is stored as floating point and matches neither branch, so ok stays
    // false and it is refused.
    if (!ok || value < min || value > max) {
        Warn(std::string("\"") + key + "\" must be a whole number from " + std::to_string(min) + " to " +
             std::to_string(max) + "; keeping " + std::to_string(out));
        return false;
    }
    out = value;
    return true;
}

}  // namespace engine::native
