#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json/JsonFields.h"

namespace engine::native {

/// Reads members of a JSON object that came from outside (a sandbox configuration, a file in
/// the data folder) with one rule: a member that is missing keeps the value it had; a member
/// of the wrong type or outside its limits is refused with a warning naming `source` and the
/// member, and also keeps the value it had. Nothing throws.
class FieldReader {
public:
    explicit FieldReader(std::string source) : source_(std::move(source)) {}

    /// A string that IsCleanText accepts.
    bool Text(const Json& j, const char* key, std::string& out, std::size_t maxLength, bool multiLine = false) const;
    bool Flag(const Json& j, const char* key, bool& out) const;
    /// A finite number in [min, max].
    bool Number(const Json& j, const char* key, double& out, double min, double max) const;
    /// A whole number in [min, max].
    bool Whole(const Json& j, const char* key, long long& out, long long min, long long max) const;

    /// Logs "<source>: <message>" as a warning.
    void Warn(std::string_view message) const;
    const std::string& source() const { return source_; }

    /// Well-formed UTF-8 of at most `maxLength` bytes with no control characters (a line break
    /// allowed when `multiLine`).
    static bool IsCleanText(std::string_view text, std::size_t maxLength, bool multiLine);
    /// 1..100 characters of A-Z a-z 0-9 . _ - : the form of store product identifiers.
    static bool IsIdentifier(std::string_view text);

private:
    std::string source_;
};

}  // namespace engine::native
