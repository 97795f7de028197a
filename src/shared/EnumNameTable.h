#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace TovaniInteractive::Shared {

/// A fixed table of enumerator <-> name pairs, for enumerations whose names travel as text
/// (backend requests, settings files, scene names). Lookups are exact and case-sensitive.
template <class E, std::size_t N>
struct EnumNameTable {
    std::pair<E, std::string_view> entries[N];

    /// The name of `value`, or an empty view for a value outside the enumeration.
    constexpr std::string_view NameOf(E value) const {
        for (const auto& [v, name] : entries)
            if (v == value) return name;
        return {};
    }

    constexpr std::optional<E> ValueOf(std::string_view name) const {
        for (const auto& [v, n] : entries)
            if (n == name) return v;
        return std::nullopt;
    }
};

}  // namespace TovaniInteractive::Shared
