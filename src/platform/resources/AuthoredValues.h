#pragma once

#include <string>

#include "platform/json/JsonFields.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

/// The one place where authored numbers (template and resource data: radii, speeds, sizes,
/// counts) are read against their sane range. Read() replaces `out` only with a value inside
/// the range; a value outside it, or of the wrong type, is refused with a warning that names
/// the resource file, the component and the key, and `out` keeps what it had (the default).
/// A missing member is no fault and says nothing ("members absent keep").
///
/// The file and component named in the warnings come from the Scope objects alive while the
/// data is read (Resources and Template open them); without any the warning says so.
class AuthoredValues {
public:
    /// Closed range [min, max]; for vectors it holds for every component.
    struct Range {
        double min;
        double max;
    };

    static bool Read(const Json& j, const char* key, float& out, Range range);
    /// Whole numbers only: 2.5 is refused, 2.0 is read as 2.
    static bool Read(const Json& j, const char* key, int& out, Range range);
    static bool Read(const Json& j, const char* key, Vector3& out, Range range);
    static bool Read(const Json& j, const char* key, Vector2& out, Range range);

    /// Names what is being read while it lives ("resources/AIRunners/RunnerA.json", then
    /// "NavMeshAgent"); scopes nest. Main thread only.
    class Scope {
    public:
        explicit Scope(std::string what);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    /// The names of the live scopes joined with ", "; empty when none.
    static std::string Where();
};

}  // namespace engine
