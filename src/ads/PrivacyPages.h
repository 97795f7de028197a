#pragma once

#include <optional>
#include <string>

#include "platform/json/JsonFields.h"
#include "shared/SharedEnums.h"

/// The web site of each publishing brand, whose "/privacy.html" the consent dialogue opens.
///
/// Read once from the resource "TovaniInteractive/Adweave/PrivacyPages" (members named after
/// the brands: "PulsarGames", "EmberlineStudio", "Greyquill", "NorthpawGames", each a host
/// name); a missing file or member keeps the default below, and a value that is not a plain
/// host name is refused with a warning, so a settings file cannot turn the link elsewhere.
struct PrivacyPages {
    static constexpr const char* kResourcePath = "TovaniInteractive/Adweave/PrivacyPages";

    std::string PulsarGames = "www.pulsargames.com";
    std::string EmberlineStudio = "www.emberlinestudio.com";
    std::string Greyquill = "www.greyquill.com";
    std::string NorthpawGames = "www.northpawgames.com";

    static PrivacyPages FromJson(const engine::Json& j);
    /// "https://<site>/privacy.html" of `brand`; none for a value outside the four brands.
    std::optional<std::string> PageOf(TovaniInteractive::Shared::Brands brand) const;

    static const PrivacyPages& Current();
    static void Reset();
};
