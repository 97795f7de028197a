#pragma once

#include <optional>

#include "platform/json/JsonFields.h"
#include "shared/SharedEnums.h"

/// Ad behaviour of one screen: whether ads are shown there and from which source.
/// JSON: {"Use": bool, "PlacementName": PlacementNames name, "PlacementType": PlacementTypes name}.
struct AdPlacements {
    bool Use = false;  ///< Ads are shown at this placement.
    TovaniInteractive::Shared::PlacementNames PlacementName = TovaniInteractive::Shared::PlacementNames::MainMenu;
    TovaniInteractive::Shared::PlacementTypes PlacementType = TovaniInteractive::Shared::PlacementTypes::Network;

    AdPlacements() = default;
    AdPlacements(bool use, TovaniInteractive::Shared::PlacementNames placementName,
                 TovaniInteractive::Shared::PlacementTypes placementType);

    /// The placement described by `j`, or none (with a logged warning) when "PlacementName" is
    /// missing or not an enumerator name, or "PlacementType" is present but not one: a placement
    /// must never silently land on another screen. Absent "Use" is false, absent
    /// "PlacementType" is Network.
    static std::optional<AdPlacements> FromJson(const engine::Json& j);
    engine::OrderedJson ToJson() const;

    bool operator==(const AdPlacements&) const = default;
};
