/*
 * Keeps one process-wide set of backend addresses, filled on first use from a resource and then
 * open to overrides. Addresses from the resource and from the overrides pass through Accept, which
 * refuses insecure ones and trims the end.
 */
#include "shared/BackendAddresses.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/web/WebAddress.h"

namespace TovaniInteractive::Shared {
namespace {

// Empty means "not loaded yet", which is what makes Current read the resource.
std::optional<BackendAddresses>& Held() {
    static std::optional<BackendAddresses> held;
    return held;
}

// A missing or mistyped member leaves `out` alone silently; a refused address also leaves it alone
// but is logged.
void ReadAddress(const engine::Json& j, const char* key, std::string& out) {
    std::string value;
    if (!engine::Read(j, key, value)) return;
    if (auto accepted = BackendAddresses::Accept(value)) out = *accepted;
    else
        engine::Log::Warning(std::string("Backend: \"") + key +
                             "\" must be an https address (or http to this machine); keeping " + out);
}

}  // namespace

std::optional<std::string> BackendAddresses::Accept(const std::string& url) {
    const auto address = engine::WebAddress::Parse(url);
    if (!address || !address->IsSecureOrLoopback()) return std::nullopt;
    std::string out = url;
    while (!out.empty() && out.back() == '/') out.pop_back();
    return out;
}

BackendAddresses BackendAddresses::FromJson(const engine::Json& j) {
    BackendAddresses a;
    if (!j.is_object()) return a;
    ReadAddress(j, "BaseURL", a.BaseURL);
    ReadAddress(j, "RegionURL", a.RegionURL);
    return a;
}

const BackendAddresses& BackendAddresses::Current() {
    auto& held = Held();
    if (!held) {
        const auto j = engine::Resources::LoadJson(kResourcePath);
        held = j ? FromJson(*j) : BackendAddresses{};
    }
    return *held;
}

bool BackendAddresses::OverrideBase(const std::string& url) {
    const auto accepted = Accept(url);
    if (!accepted) return false;
    // Loads before assigning: Held() may still be empty, and the other address must come from the
    // resource.
    Current();
    Held()->BaseURL = *accepted;
    return true;
}

bool BackendAddresses::OverrideRegion(const std::string& url) {
    const auto accepted = Accept(url);
    if (!accepted) return false;
    Current();
    Held()->RegionURL = *accepted;
    return true;
}

// Destroys the held value, so a reference obtained from Current() earlier must not be used
// afterwards.
void BackendAddresses::Reset() { Held().reset(); }

}  // namespace TovaniInteractive::Shared
