#pragma once

#include <string>

#include "platform/json/JsonFields.h"

/// A more-games link for one store platform. Declared for the settings tooling; the game does
/// not read it. JSON members are the field names.
struct MoreFunURL {
    std::string Platform;  ///< A Platforms name.
    std::string Link;

    static MoreFunURL FromJson(const engine::Json& j) {
        MoreFunURL r;
        if (!j.is_object()) return r;
        engine::Read(j, "Platform", r.Platform);
        engine::Read(j, "Link", r.Link);
        return r;
    }
    engine::OrderedJson ToJson() const { return {{"Platform", Platform}, {"Link", Link}}; }
};
