#pragma once

#include <optional>
#include <string>

#include "platform/json/JsonFields.h"

namespace TovaniInteractive::Shared {

/// Where the game's web requests go: the maker's backend (project record, placements, house
/// ads) and the ad-service configuration endpoint that tells whether the player is in the EEA.
///
/// Read once from the resource "TovaniInteractive/Shared/Backend" (members "BaseURL", the
/// backend's base address without a trailing slash, and "RegionURL", the endpoint's full
/// address); a missing file or member keeps the default below. The command line (--backend,
/// --region-url) overrides either for a run.
///
/// Backend requests carry the owner's signature, so an address is only taken when it is https,
/// or plain http to this machine (a local backend); anything else is refused with a warning and
/// the previous value kept.
struct BackendAddresses {
    static constexpr const char* kResourcePath = "TovaniInteractive/Shared/Backend";

    std::string BaseURL = "https://backend.tovaniinteractive.com";
    std::string RegionURL = "https://adservice.google.com/getconfig/pubvendors";

    /// Defaults with the acceptable members of `j` applied.
    static BackendAddresses FromJson(const engine::Json& j);
    /// The address without trailing slashes, or none when it is not https or loopback http.
    static std::optional<std::string> Accept(const std::string& url);

    /// BaseURL followed by `path` ("/lmf/fetchproject.php").
    std::string Backend(const std::string& path) const { return BaseURL + path; }

    /// The addresses in use, loaded on first call.
    static const BackendAddresses& Current();
    /// Replaces the base address for this run; false (nothing changed) when not acceptable.
    static bool OverrideBase(const std::string& url);
    /// Replaces the region endpoint for this run; false (nothing changed) when not acceptable.
    static bool OverrideRegion(const std::string& url);
    /// Forgets loaded and overridden addresses (tests).
    static void Reset();
};

}  // namespace TovaniInteractive::Shared
