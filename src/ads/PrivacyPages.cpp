/*
 * Builds the brands' privacy page addresses from host names that a settings resource may override.
 * Current loads the resource on first use and keeps the result, FromJson lays accepted hosts over
 * the defaults, and PageOf wraps one host into a full address.
 */
#include "ads/PrivacyPages.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "shared/StoreHosts.h"

using namespace TovaniInteractive::Shared;

namespace {

std::optional<PrivacyPages>& Held() {
    static std::optional<PrivacyPages> held;
    return held;
}

// Leaves `out` untouched when the key can't be read or the host is refused, so the default stands.
void ReadSite(const engine::Json& j, const char* key, std::string& out) {
    std::string value;
    if (!engine::Read(j, key, value)) return;
    if (StoreHosts::IsValidHost(value)) out = value;
    else engine::Log::Warning(std::string("PrivacyPages: \"") + key + "\" is not a host name: \"" + value + "\"");
}

}  // namespace

PrivacyPages PrivacyPages::FromJson(const engine::Json& j) {
    PrivacyPages p;
    if (!j.is_object()) return p;
    ReadSite(j, "PulsarGames", p.PulsarGames);
    ReadSite(j, "EmberlineStudio", p.EmberlineStudio);
    ReadSite(j, "Greyquill", p.Greyquill);
    ReadSite(j, "NorthpawGames", p.NorthpawGames);
    return p;
}

std::optional<std::string> PrivacyPages::PageOf(Brands brand) const {
    const std::string* site = nullptr;
    switch (brand) {
        case Brands::PulsarGames: site = &PulsarGames; break;
        case Brands::EmberlineStudio: site = &EmberlineStudio; break;
        case Brands::Greyquill: site = &Greyquill; break;
        case Brands::NorthpawGames: site = &NorthpawGames; break;
    }
    if (!site) return std::nullopt;
    return "https://" + *site + "/privacy.html";
}

const PrivacyPages& PrivacyPages::Current() {
    auto& held = Held();
    if (!held) {
        const auto j = engine::Resources::LoadJson(kResourcePath);
        // A failed load is held as plain defaults, so it isn't tried again until Reset.
        held = j ? FromJson(*j) : PrivacyPages{};
    }
    return *held;
}

// Destroys the object Current returned, so don't keep that reference across a Reset.
void PrivacyPages::Reset() { Held().reset(); }
