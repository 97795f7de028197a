#pragma once

#include <string>

#include "platform/core/Component.h"

/// The project bootstrap: once per start of the game it asks the maker's backend for the
/// project's live switches, then (after a good answer) for its ad placements, applies them over
/// the authored LMFSettings in memory, and starts the ad layer.
///
/// On its first frame it copies the settings' identity into SharedUtils and starts
/// FetchProjectData. Requests go to BackendAddresses through the world's WebClient; both are
/// form POSTs whose fields carry the owner's signature, which is never logged.
///
/// Outcomes of the project request, each followed by Initialize of the live Adweave:
///   network error or error status -> the request's error text is logged;
///   backend error text (HasError_LMF, "failed" counted) -> "Project record not synced ...";
///   an answer that cannot be read -> a warning, the authored settings stay in force in full;
///   a good record -> OverrideProjectSettings, OverrideSharedData, then FetchProjectPlacements.
/// Campaign numbers are only stored: an odd one is kept (or, not a number, set aside with a
/// warning) and never refuses the record, so it cannot cancel the record's switches.
/// The placements request ("failed" alone is no error there) replaces the settings' whole
/// AdPlacement list, or leaves it as authored when the answer cannot be read; an element for a
/// screen this game does not have is left out with a warning and never refuses the rest.
/// Without a project number (-1) nothing is requested and the ad layer is not started.
class LMF_Initializer : public engine::Component {
public:
    static constexpr const char* kProjectPath = "/lmf/fetchproject.php";
    static constexpr const char* kPlacementsPath = "/lmf/fetchadplacements.php";

    engine::Routine FetchProjectData();
    engine::Routine FetchProjectPlacements();

protected:
    void Start() override;

private:
    /// " for Project ID: <n> - Platform: <name>", the tail of every outcome line.
    static std::string ProjectTail();
    static void StartAdLayer();
};
