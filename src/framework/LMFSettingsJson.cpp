/*
 * Builds an LMFSettings from a JSON object one key at a time, so that a bad value costs its own
 * field and not the rest. FromJson starts from a default-constructed object and hands the keys to
 * small helpers, which return at once on an absent key and so leave the default in place. A
 * present value of the wrong kind is logged through Skipped. The list helpers gather entries in a
 * local vector and assign it at the end, so a list in the JSON replaces the default list instead
 * of adding to it.
 */
#include <cmath>
#include <string>

#include "framework/LMFSettings.h"
#include "platform/core/Log.h"

using namespace TovaniInteractive::Shared;

namespace {

void Skipped(const char* key, const engine::Json& value) {
    engine::Log::Warning(std::string("LMFSettings: ignoring \"") + key + "\": " + value.dump());
}

/// Present and readable replaces; present and unreadable is logged; absent keeps.
template <class T>
void Field(const engine::Json& j, const char* key, T& out) {
    if (!j.contains(key)) return;
    if (!engine::Read(j, key, out)) Skipped(key, j[key]);
}

template <class E>
void EnumField(const engine::Json& j, const char* key, E& out) {
    if (!j.contains(key)) return;
    std::string name;
    // Two failures end as nullopt and are logged alike: a value that does not read as a string,
    // and a string that Parse<E> does not know.
    const auto value = engine::Read(j, key, name) ? Parse<E>(name) : std::nullopt;
    if (value) out = *value;
    else Skipped(key, j[key]);
}

void TimeScaleField(const engine::Json& j, const char* key, float& out) {
    float value = out;
    if (!j.contains(key)) return;
    // The number is read into a local first, so a rejected one never reaches the field. Zero
    // passes; -0.5, an infinity and NaN are logged and the default stays.
    if (engine::Read(j, key, value) && std::isfinite(value) && value >= 0.0f) out = value;
    else Skipped(key, j[key]);
}

void StringsField(const engine::Json& j, const char* key, std::vector<std::string>& out) {
    if (!j.contains(key)) return;
    const auto& list = j[key];
    if (!list.is_array()) return Skipped(key, list);
    std::vector<std::string> values;
    // A bad entry is logged and left out without dropping the others: ["a", 3, "b"] gives a and b.
    // An empty array gives an empty list, not the default.
    for (const auto& entry : list) {
        if (entry.is_string()) values.push_back(entry.get<std::string>());
        else Skipped(key, entry);
    }
    out = std::move(values);
}

void IntsField(const engine::Json& j, const char* key, std::vector<int>& out) {
    if (!j.contains(key)) return;
    const auto& list = j[key];
    if (!list.is_array()) return Skipped(key, list);
    std::vector<int> values;
    for (const auto& entry : list) {
        int value = 0;
        // engine::Read looks a value up by key, so the bare entry is wrapped in a one-member
        // object to be read by the same rules as a single number field.
        if (engine::Read(engine::Json{{"v", entry}}, "v", value)) values.push_back(value);
        else Skipped(key, entry);
    }
    out = std::move(values);
}

void PlacementsField(const engine::Json& j, std::vector<AdPlacements>& out) {
    constexpr const char* key = "AdPlacement";
    if (!j.contains(key)) return;
    const auto& list = j[key];
    if (!list.is_array()) return Skipped(key, list);
    std::vector<AdPlacements> values;
    // Entries from which AdPlacements::FromJson makes nothing are left out; the rest keep their
    // order.
    for (const auto& entry : list)
        if (auto placement = AdPlacements::FromJson(entry)) values.push_back(*placement);
    out = std::move(values);
}

}  // namespace

LMFSettings LMFSettings::FromJson(const engine::Json& j) {
    LMFSettings s;
    if (!j.is_object()) {
        engine::Log::Warning("LMFSettings: the settings resource is not an object; using the defaults");
        return s;
    }
    Field(j, "UserSignature", s.UserSignature);
    Field(j, "ProjectID", s.ProjectID);
    Field(j, "ProjectName", s.ProjectName);
    Field(j, "CompanyName", s.CompanyName);
    Field(j, "BundleIdentifier", s.BundleIdentifier);
    Field(j, "AppleID", s.AppleID);
    Field(j, "ProjectVersion", s.ProjectVersion);
    EnumField(j, "Brand", s.Brand);
    EnumField(j, "Category", s.Category);
    EnumField(j, "Platform", s.Platform);
    Field(j, "EnableAdvertisements", s.EnableAdvertisements);
    Field(j, "EnableTestAds", s.EnableTestAds);
    Field(j, "EnableCrossPromo", s.EnableCrossPromo);
    EnumField(j, "CampaignType", s.campaignType);
    EnumField(j, "ReceiveUniversalAds", s.receiveUniversalAds);
    Field(j, "EnableLogs", s.EnableLogs);
    Field(j, "RateUs_Google", s.RateUs_Google);
    Field(j, "RateUs_Amazon", s.RateUs_Amazon);
    Field(j, "RateUs_Apple", s.RateUs_Apple);
    Field(j, "MoreGames_Google", s.MoreGames_Google);
    Field(j, "MoreGames_Amazon", s.MoreGames_Amazon);
    Field(j, "MoreGames_Apple", s.MoreGames_Apple);
    Field(j, "SocialMedia_Facebook", s.SocialMedia_Facebook);
    Field(j, "SocialMedia_Youtube", s.SocialMedia_Youtube);
    Field(j, "SocialMedia_Instagram", s.SocialMedia_Instagram);
    StringsField(j, "Icon", s.Icon);
    Field(j, "PromoText_1", s.PromoText_1);
    Field(j, "PromoText_2", s.PromoText_2);
    Field(j, "PromoText_3", s.PromoText_3);
    StringsField(j, "InterstitialAds", s.InterstitialAds);
    StringsField(j, "VideoAds", s.VideoAds);
    Field(j, "FadeTransition", s.FadeTransition);
    TimeScaleField(j, "DefaultTimeScale", s.DefaultTimeScale);
    TimeScaleField(j, "PauseTimeScale", s.PauseTimeScale);
    Field(j, "LockLevels", s.LockLevels);
    Field(j, "PlayableLevels", s.PlayableLevels);
    Field(j, "LockPlayers", s.LockPlayers);
    Field(j, "TotalPlayers", s.TotalPlayers);
    PlacementsField(j, s.AdPlacement);
    // The value goes to AdRhythm::FromJson whatever its type, with no array check here.
    if (j.contains("AdRhythm")) s.AdRhythms = AdRhythm::FromJson(j["AdRhythm"]);
    IntsField(j, "ProjectIDs", s.ProjectIDs);
    return s;
}
