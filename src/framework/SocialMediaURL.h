#pragma once

#include <string>

#include "platform/json/JsonFields.h"

/// A link to one of the brand's social-media pages. Declared for the settings tooling; the game
/// does not read it. JSON members are the field names.
struct SocialMediaURL {
    std::string SMName;  ///< Name of the network ("Facebook", ...).
    std::string Link;

    static SocialMediaURL FromJson(const engine::Json& j) {
        SocialMediaURL r;
        if (!j.is_object()) return r;
        engine::Read(j, "SMName", r.SMName);
        engine::Read(j, "Link", r.Link);
        return r;
    }
    engine::OrderedJson ToJson() const { return {{"SMName", SMName}, {"Link", Link}}; }
};
