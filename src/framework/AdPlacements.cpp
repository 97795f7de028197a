/*
 * Converts one ad placement to and from JSON, with its enumerators written as names. FromJson
 * starts from the default placement, overwrites what the entry gives and logs the entry when it
 * refuses it.
 */
#include "framework/AdPlacements.h"

#include <string>

#include "platform/core/Log.h"

using namespace TovaniInteractive::Shared;

AdPlacements::AdPlacements(bool use, PlacementNames placementName, PlacementTypes placementType)
    : Use(use), PlacementName(placementName), PlacementType(placementType) {}

std::optional<AdPlacements> AdPlacements::FromJson(const engine::Json& j) {
    if (!j.is_object()) {
        engine::Log::Warning("Ad placement entry is not an object: " + j.dump());
        return std::nullopt;
    }
    AdPlacements placement;
    engine::Read(j, "Use", placement.Use);
    std::string name;
    // A missing member, one that is not text and an unknown name all end up as an empty optional
    // here, so one test covers them.
    const auto parsedName = engine::Read(j, "PlacementName", name) ? Parse<PlacementNames>(name) : std::nullopt;
    if (!parsedName) {
        engine::Log::Warning("Ad placement entry without a known PlacementName: " + j.dump());
        return std::nullopt;
    }
    placement.PlacementName = *parsedName;
    // Presence is tested apart from reading: an absent type keeps the default, but a present one
    // that can't be used refuses the entry.
    if (j.contains("PlacementType")) {
        std::string type;
        const auto parsedType = engine::Read(j, "PlacementType", type) ? Parse<PlacementTypes>(type) : std::nullopt;
        if (!parsedType) {
            engine::Log::Warning("Ad placement entry with an unknown PlacementType: " + j.dump());
            return std::nullopt;
        }
        placement.PlacementType = *parsedType;
    }
    return placement;
}

engine::OrderedJson AdPlacements::ToJson() const {
    engine::OrderedJson j;
    j["Use"] = Use;
    j["PlacementName"] = std::string(ToString(PlacementName));
    j["PlacementType"] = std::string(ToString(PlacementType));
    return j;
}
