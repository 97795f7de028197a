#pragma once

#include <string>

#include "platform/json/JsonFields.h"

namespace TovaniInteractive::Shared {

/// Host names of the three app stores' pages, used to build store and rate links.
///
/// Read once from the resource "TovaniInteractive/Shared/StoreHosts" (members "GooglePlay",
/// "AppleAppStore", "AmazonAppstore"); a missing file or member keeps the default below. A
/// value that is not a plain host name (letters, digits, '.', '-', optional ":port") is
/// refused with a warning and the default kept, so a settings file cannot turn a store link
/// into a different address.
struct StoreHosts {
    static constexpr const char* kResourcePath = "TovaniInteractive/Shared/StoreHosts";

    std::string GooglePlay = "play.google.com";     ///< Google Play app-details pages.
    std::string AppleAppStore = "apps.apple.com";   ///< Apple App Store pages, web and itms-apps.
    std::string AmazonAppstore = "www.amazon.com";  ///< Amazon Appstore Android pages.

    /// Defaults with the valid members of `j` applied.
    static StoreHosts FromJson(const engine::Json& j);
    static bool IsValidHost(const std::string& host);

    /// The hosts in use, loaded on first call.
    static const StoreHosts& Current();
    /// Forgets the loaded hosts; the next Current() reads the resource again (tests).
    static void Reset();
};

}  // namespace TovaniInteractive::Shared
