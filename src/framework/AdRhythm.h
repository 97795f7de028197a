#pragma once

#include <map>

#include "platform/json/JsonFields.h"
#include "shared/SharedEnums.h"

/// How often a screen's full-screen ad may come: at one request in `Every` per placement, the
/// first request of a session included (so with 3: the 1st, 4th, 7th... request shows, the
/// others rest). 0 rests at every request; a placement not listed shows at every request.
/// Authored in LMFSettings ("AdRhythm": {"MainMenu": 3, "PauseScreen": 0}); the backend's
/// placement answers switch placements on and off and choose their source, the rhythm stays.
///
/// The counts are the placement gate's and live for the process; a rested request is not an
/// ad request at all (the rotation counter of mixed placements does not move).
class AdRhythm {
public:
    /// Authored rhythm per placement; values below 0 are refused when read.
    std::map<TovaniInteractive::Shared::PlacementNames, int> Every;

    /// The entries of `j` (an object of placement name → whole number ≥ 0); an entry with an
    /// unknown name or a bad number is skipped with a warning.
    static AdRhythm FromJson(const engine::Json& j);

    /// Counts a request at `placement`; whether it may show an ad.
    bool Pass(TovaniInteractive::Shared::PlacementNames placement);
    /// Forgets the counts (a new session).
    void ResetCounts() { requests_.clear(); }

private:
    std::map<TovaniInteractive::Shared::PlacementNames, int> requests_;
};
