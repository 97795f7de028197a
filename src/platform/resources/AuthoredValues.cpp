/*
 * Reads numbers from JSON into values that already hold their defaults. Each Read looks up the
 * key, tests the type, then the range, and assigns only once everything has passed; the two vector
 * overloads share ReadVector. A failed test goes through Refuse, which logs the kept value
 * together with the names on the scope stack. That stack is shared by the whole process, and Scope
 * objects push and pop it.
 */
#include "platform/resources/AuthoredValues.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Ordered from the outermost scope to the innermost.
std::vector<std::string>& Scopes() {
    static std::vector<std::string> scopes;
    return scopes;
}

std::string Number(double v) {
    // Default stream formatting keeps six significant digits, so 1234567 appears in a warning as
    // 1.23457e+06.
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Shown(Vector3 v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }
std::string Shown(Vector2 v) { return "[" + Number(v.x) + ", " + Number(v.y) + "]"; }
std::string Shown(double v) { return Number(v); }

/// Longest authored text quoted in a warning.
constexpr std::size_t kQuotedLength = 40;

// The result is false in every case, so a reader can return this call directly; `kept` is only
// printed.
template <class T>
bool Refuse(const Json& value, const char* key, const T& kept, const std::string& why) {
    std::string text = value.dump();
    if (text.size() > kQuotedLength) text = text.substr(0, kQuotedLength) + "...";
    const std::string where = AuthoredValues::Where();
    Log::Warning((where.empty() ? std::string("Authored data") : where) + ": \"" + key + "\" = " + text + " " + why +
                 "; keeping " + Shown(kept));
    return false;
}

std::string Outside(AuthoredValues::Range r) { return "is outside " + Number(r.min) + " to " + Number(r.max); }

// Both ends belong to the range. The finite test also refuses infinity where a range has an
// infinite end.
bool Inside(double v, AuthoredValues::Range r) { return std::isfinite(v) && v >= r.min && v <= r.max; }

/// The number at `value` when it is one, else none.
bool AsNumber(const Json& value, double& out) {
    if (!value.is_number()) return false;
    out = value.get<double>();
    return true;
}

// N is deduced from `axes`, which maps each list position to a member, so one body serves both
// vector types.
template <class V, std::size_t N>
bool ReadVector(const Json& j, const char* key, V& out, AuthoredValues::Range range, float V::*const (&axes)[N]) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_array() || it->size() != N)
        return Refuse(*it, key, out, "is not a list of " + std::to_string(N) + " numbers");
    // Components gather in a copy so that a late failure changes nothing: for [1, 2, 99] with
    // range 0 to 10, the third is refused and `out` keeps all its old components.
    V v = out;
    for (std::size_t i = 0; i < N; ++i) {
        double d = 0;
        if (!AsNumber((*it)[i], d)) return Refuse(*it, key, out, "is not a list of " + std::to_string(N) + " numbers");
        if (!Inside(d, range)) return Refuse(*it, key, out, Outside(range));
        v.*axes[i] = static_cast<float>(d);
    }
    out = v;
    return true;
}

}  // namespace

bool AuthoredValues::Read(const Json& j, const char* key, float& out, Range range) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    double d = 0;
    if (!AsNumber(*it, d)) return Refuse(*it, key, static_cast<double>(out), "is not a number");
    if (!Inside(d, range)) return Refuse(*it, key, static_cast<double>(out), Outside(range));
    out = static_cast<float>(d);
    return true;
}

bool AuthoredValues::Read(const Json& j, const char* key, int& out, Range range) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    double d = 0;
    if (!AsNumber(*it, d)) return Refuse(*it, key, static_cast<double>(out), "is not a number");
    // The range is tested before wholeness, so 2.5 against 3 to 5 is reported as outside the
    // range, while against 0 to 5 it reaches the whole-number test below.
    if (!Inside(d, range)) return Refuse(*it, key, static_cast<double>(out), Outside(range));
    int v = out;
    // The qualifier is needed because the class's own Read overloads hide the namespace function.
    if (!engine::Read(j, key, v)) return Refuse(*it, key, static_cast<double>(out), "is not a whole number");
    out = v;
    return true;
}

bool AuthoredValues::Read(const Json& j, const char* key, Vector3& out, Range range) {
    static float Vector3::*const axes[3] = {&Vector3::x, &Vector3::y, &Vector3::z};
    return ReadVector(j, key, out, range, axes);
}

bool AuthoredValues::Read(const Json& j, const char* key, Vector2& out, Range range) {
    static float Vector2::*const axes[2] = {&Vector2::x, &Vector2::y};
    return ReadVector(j, key, out, range, axes);
}

AuthoredValues::Scope::Scope(std::string what) { Scopes().push_back(std::move(what)); }

// This removes the newest name, whichever scope is ending, so scopes must end in reverse order of
// creation, as nested locals do.
AuthoredValues::Scope::~Scope() { Scopes().pop_back(); }

std::string AuthoredValues::Where() {
    std::string out;
    for (const std::string& s : Scopes()) out += (out.empty() ? "" : ", ") + s;
    return out;
}

}  // namespace engine
