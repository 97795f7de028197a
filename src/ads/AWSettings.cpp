/*
 * Fills one process-wide settings object from a JSON resource and answers the ad layer's questions
 * from it. The first call to Instance() loads the resource, FromJson lays its members over the
 * construction values through one helper per kind of member, and the result stays in the holder
 * behind Held(). The static getters and setters all go through Instance(), so whichever runs first
 * triggers the load. An absent member is passed over silently; one that is present but unusable is
 * reported by name.
 */
#include "ads/AWSettings.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"

using namespace TovaniInteractive::Shared;

namespace {

// The holder is a function-local static, so it is built on first use and does not depend on the
// order in which other statics are constructed. An empty pointer means "not loaded yet". It is
// returned by reference because Instance, ResetInstance and SetInstance must all change the same
// pointer.
std::unique_ptr<AWSettings>& Held() {
    static std::unique_ptr<AWSettings> held;
    return held;
}

/// Names the member only: some members are keys.
void Skipped(const std::string& key) {
    engine::Log::Warning("AWSettings: ignoring \"" + key + "\" (wrong type or value)");
}

template <class T>
void Field(const engine::Json& j, const char* key, T& out) {
    // The contains test comes first so that an absent member logs nothing; only one that is there
    // and cannot be read reaches Skipped.
    if (j.contains(key) && !engine::Read(j, key, out)) Skipped(key);
}

template <class E>
void EnumField(const engine::Json& j, const char* key, E& out) {
    if (!j.contains(key)) return;
    std::string name;
    // Parse runs only once the member was read as a string. A wrong type and an unknown name both
    // end as nullopt, so they share one warning and leave `out` as it was.
    const auto value = engine::Read(j, key, name) ? Parse<E>(name) : std::nullopt;
    if (value) out = *value;
    else Skipped(key);
}

void KeyPair(const engine::Json& j, const char* key, GameAnalyticsIDs& out) {
    if (!j.contains(key)) return;
    // A value that is not an object is reported once under the outer name and the whole pair keeps
    // its values. Inside an object each key is judged alone, so a mistyped GameKey does not stop
    // SecretKey from being applied.
    if (!j[key].is_object()) return Skipped(key);
    Field(j[key], "GameKey", out.GameKey);
    Field(j[key], "SecretKey", out.SecretKey);
}

void KeySet(const engine::Json& j, const char* key, AdIds& out) {
    if (!j.contains(key)) return;
    const engine::Json& k = j[key];
    if (!k.is_object()) return Skipped(key);
    Field(k, "identifier", out.identifier);
    Field(k, "platform", out.platform);
    Field(k, "mediationAppKey", out.mediationAppKey);
    Field(k, "gaGameKey", out.gaGameKey);
    Field(k, "gaSecretKey", out.gaSecretKey);
}

void BannerSizeField(const engine::Json& j, BannerSizes& out) {
    constexpr const char* key = "BannerSize";
    if (!j.contains(key)) return;
    static constexpr std::pair<const char*, BannerSizes> kNames[] = {{"LARGE", BannerSizes::LARGE},
                                                                     {"RECTANGLE", BannerSizes::RECTANGLE},
                                                                     {"BANNER", BannerSizes::BANNER},
                                                                     {"SMART", BannerSizes::SMART}};
    int number = 0;
    std::string name;
    // The number is tried first and the name only when that fails. Names must match the table
    // exactly: "SMART" is found, "smart" ends in the warning.
    if (engine::Read(j, key, number)) {
        out = static_cast<BannerSizes>(number);  // any number is kept; GetBannerSize reads it
        return;
    }
    if (engine::Read(j, key, name))
        for (const auto& [n, v] : kNames)
            if (name == n) {
                out = v;
                return;
            }
    Skipped(key);
}

void BannerPositionField(const engine::Json& j, engine::sdk::BannerPosition& out) {
    constexpr const char* key = "BannerPosition";
    if (!j.contains(key)) return;
    int number = 0;
    std::string name;
    // The number is compared with 1 and 2 instead of being cast, so 3 is reported and the earlier
    // position stays. BannerSizeField differs: it stores whatever number it reads.
    if ((engine::Read(j, key, number) && number == 1) || (engine::Read(j, key, name) && name == "Top"))
        out = engine::sdk::BannerPosition::Top;
    else if ((engine::Read(j, key, number) && number == 2) || (engine::Read(j, key, name) && name == "Bottom"))
        out = engine::sdk::BannerPosition::Bottom;
    else Skipped(key);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower accepts only EOF and values that fit an unsigned char, so each character is
    // taken as unsigned to keep a negative char from reaching it.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

AWSettings& AWSettings::Instance() {
    auto& held = Held();
    // A missing resource also fills the holder, with the defaults, so the load is not tried again
    // until ResetInstance empties it.
    if (!held) {
        const auto j = engine::Resources::LoadJson(kResourcePath);
        held = std::make_unique<AWSettings>(j ? FromJson(*j) : AWSettings{});
    }
    return *held;
}

// Both functions destroy the object held before, so references obtained earlier from Instance() or
// from the string getters must not be used afterwards. Calling SetInstance before the first
// Instance() means the resource is not read at all.
void AWSettings::ResetInstance() { Held().reset(); }
void AWSettings::SetInstance(AWSettings settings) { Held() = std::make_unique<AWSettings>(std::move(settings)); }

AWSettings AWSettings::FromJson(const engine::Json& j) {
    AWSettings s;
    if (!j.is_object()) {
        engine::Log::Warning("AWSettings: the settings resource is not an object; using the defaults");
        return s;
    }
    Field(j, "EnablePlugin", s.EnablePlugin);
    Field(j, "UserSignature", s.UserSignature);
    Field(j, "BundleIdentifier", s.BundleIdentifier);
    EnumField(j, "Brand", s.Brand);
    EnumField(j, "Platform", s.Platform);
    Field(j, "MEDKEY_Google", s.MEDKEY_Google);
    Field(j, "MEDKEY_Amazon", s.MEDKEY_Amazon);
    Field(j, "MEDKEY_Apple", s.MEDKEY_Apple);
    KeyPair(j, "GameAnalyticsIDs_Google", s.GameAnalyticsIDs_Google);
    KeyPair(j, "GameAnalyticsIDs_Amazon", s.GameAnalyticsIDs_Amazon);
    KeyPair(j, "GameAnalyticsIDs_Apple", s.GameAnalyticsIDs_Apple);
    KeySet(j, "Google_IDs", s.Google_IDs);
    KeySet(j, "Amazon_IDs", s.Amazon_IDs);
    KeySet(j, "Apple_IDs", s.Apple_IDs);
    BannerSizeField(j, s.BannerSize);
    BannerPositionField(j, s.BannerPosition);
    Field(j, "Logs", s.Logs);
    Field(j, "Validation", s.Validation);
    Field(j, "AttributionApiKey", s.AttributionApiKey);
    return s;
}

Brands AWSettings::GetBrand() { return Instance().Brand; }
Platforms AWSettings::GetPlatform() { return Instance().Platform; }
const std::string& AWSettings::GetMediationKey_Google() { return Instance().MEDKEY_Google; }
const std::string& AWSettings::GetMediationKey_Apple() { return Instance().MEDKEY_Apple; }
bool AWSettings::GetValidation() { return Instance().Validation; }
engine::sdk::BannerPosition AWSettings::GetBannerPosition() { return Instance().BannerPosition; }
const std::string& AWSettings::GetAttributionApiKey() { return Instance().AttributionApiKey; }
// The setters change the held object in memory only; the resource is not written, so a reset
// followed by a new load brings the authored values back.
void AWSettings::SetBrand(Brands brand) { Instance().Brand = brand; }
void AWSettings::SetPlatform(Platforms platform) { Instance().Platform = platform; }

engine::sdk::BannerSize AWSettings::GetBannerSize() {
    switch (Instance().BannerSize) {
        case BannerSizes::LARGE: return engine::sdk::BannerSize::Large;
        case BannerSizes::RECTANGLE: return engine::sdk::BannerSize::Rectangle;
        case BannerSizes::BANNER: return engine::sdk::BannerSize::Banner;
        case BannerSizes::SMART: return engine::sdk::BannerSize::Smart;
    }
    // Reached when BannerSizeField stored a number that matches none of the enumerators.
    return engine::sdk::BannerSize::Smart;
}

bool AWSettings::ValidateSignature(const std::string& /*signature*/, std::string& errorMessage) const {
    // An empty signature would fail the length test too; testing it first gives it a message of
    // its own.
    if (UserSignature.empty()) {
        errorMessage = "Please provide your user signature !";
        return false;
    }
    // Both bounds are inclusive: 35 and 55 pass, 34 and 56 fail. On success `errorMessage` is left
    // untouched.
    if (UserSignature.size() < 35 || UserSignature.size() > 55) {
        errorMessage = "Please provide a valid user signature !";
        return false;
    }
    return true;
}

bool AWSettings::ValidateBrand(Brands /*brand*/, std::string& errorMessage) const {
    const std::string_view name = ToString(Brand);
    // This exit must stay ahead of the search below: an empty name is found at position 0 of any
    // string, so every non-empty bundle identifier would pass.
    if (name.empty()) return false;  // outside the four brands; no message
    const std::string& bundle = engine::Application::bundleIdentifier();
    // Only the brand's name is lowered. The bundle identifier is searched as it stands, and the
    // name may appear anywhere in it.
    if (bundle.empty() || bundle.find(Lower(name)) == std::string::npos) {
        errorMessage = "Please choose corret Brand for this project !";
        return false;
    }
    return true;
}
