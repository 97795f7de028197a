/*
 * Loads the store host names from a JSON resource and keeps them in one process-wide slot. Current
 * fills the slot through FromJson, where a member replaces its default only after IsValidHost
 * accepts it. Reset empties the slot, so a reference obtained from Current must not be used after
 * it.
 */
#include "shared/StoreHosts.h"

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

namespace TovaniInteractive::Shared {
namespace {

std::optional<StoreHosts>& Held() {
    static std::optional<StoreHosts> hosts;
    return hosts;
}

void ReadHost(const engine::Json& j, const char* key, std::string& out) {
    std::string value;
    if (!engine::Read(j, key, value)) return;
    if (StoreHosts::IsValidHost(value)) out = value;
    else engine::Log::Warning(std::string("StoreHosts: \"") + key + "\" is not a host name: \"" + value + "\"");
}

}  // namespace

// The first ':' parts name from port. "host:8080" passes, while "host:", "host:123456" and "a:1:2"
// fail; a port is judged by its one to five digits, not by its numeric value.
bool StoreHosts::IsValidHost(const std::string& host) {
    if (host.empty() || host.front() == '.' || host.front() == '-' || host.front() == ':') return false;
    const auto colon = host.find(':');
    const auto name = host.substr(0, colon);
    const bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    if (!nameOk) return false;
    if (colon == std::string::npos) return true;
    const auto port = host.substr(colon + 1);
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

StoreHosts StoreHosts::FromJson(const engine::Json& j) {
    StoreHosts hosts;
    if (!j.is_object()) return hosts;
    ReadHost(j, "GooglePlay", hosts.GooglePlay);
    ReadHost(j, "AppleAppStore", hosts.AppleAppStore);
    ReadHost(j, "AmazonAppstore", hosts.AmazonAppstore);
    return hosts;
}

const StoreHosts& StoreHosts::Current() {
    auto& held = Held();
    // When no JSON comes back the slot is filled with the defaults, so the load is not tried again
    // until Reset.
    if (!held) {
        const auto j = engine::Resources::LoadJson(kResourcePath);
        held = j ? FromJson(*j) : StoreHosts{};
    }
    return *held;
}

void StoreHosts::Reset() { Held().reset(); }

}  // namespace TovaniInteractive::Shared
