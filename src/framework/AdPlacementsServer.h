#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/AdPlacements.h"

/// One placement in the backend's placements answer:
/// {"Placement": PlacementNames name, "PlacementType": PlacementTypes name, "Use": int}.
struct AdPlacementsServer {
    std::string Placement;
    std::string PlacementType;
    int Use = 0;  ///< 0 off, any other value on.

    AdPlacementsServer(std::string placement, std::string placementType, int use)
        : Placement(std::move(placement)), PlacementType(std::move(placementType)), Use(use) {}

    /// The placement it describes, or none when a name is not an enumerator name.
    std::optional<AdPlacements> ToPlacement() const;

    /// Every placement of the answer {"Data": [...]}, in order, or none with the reason in `why`
    /// when the answer is not a JSON object with a "Data" array, or any element lacks a member,
    /// has one of the wrong type, or names an unknown placement type: a bad element for a
    /// screen of this game never leaves the screens half overridden. An element whose
    /// "Placement" names no screen of this game (one of a newer build, say) concerns nothing
    /// here: it is left out, counted in `setAside` (empty when none), and the rest applies.
    static std::optional<std::vector<AdPlacements>> ListFromAnswer(const std::string& answer, std::string& why,
                                                                   std::string& setAside);
};
