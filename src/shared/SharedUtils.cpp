/*
 * Collects helpers shared by the framework and the ad layer: store links, the project's sync
 * record, backend error detection and prefixed logging. IsSynced goes through GetMeta, which reads
 * the file named by GetSavePath on each call, so nothing is cached between questions. The two
 * families, _LMF and _AW, differ in their log prefix and in whether the word "failed" can be
 * ignored. Logging depends on the shared switch EnableLogs.
 */
#include "shared/SharedUtils.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/links/Links.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/Resources.h"
#include "shared/EnumNameTable.h"
#include "shared/StoreHosts.h"

namespace TovaniInteractive::Shared {

namespace {

constexpr std::string_view kFrameworkPrefix = "Lumenframe: ";
constexpr std::string_view kAdvertisingPrefix = "Coinweave: ";

// These names are compared with the SyncType text of the sync record, so renaming one makes
// existing entries stop matching.
constexpr EnumNameTable<SharedUtils::SyncTypes, 8> kSyncTypes{{
    {SharedUtils::SyncTypes::Project, "Project"},
    {SharedUtils::SyncTypes::Icon, "Icon"},
    {SharedUtils::SyncTypes::Interstitial, "Interstitial"},
    {SharedUtils::SyncTypes::Placements, "Placements"},
    {SharedUtils::SyncTypes::IdFetch, "IdFetch"},
    {SharedUtils::SyncTypes::NetworkData, "NetworkData"},
    {SharedUtils::SyncTypes::Video, "Video"},
    {SharedUtils::SyncTypes::CPId, "CPId"},
}};

void WriteLine(std::string_view prefix, const std::string& message) {
    // Tested before the line is built, so switched-off logging costs no allocation here.
    if (!SharedUtils::EnableLogs) return;
    std::string line;
    line.reserve(prefix.size() + message.size());
    line.append(prefix).append(message);
    engine::Log::Info(line);
}

std::string ToLower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Looks for marker words anywhere in the answer, ignoring case; an empty answer has none and
// counts as no error. With testFailed false, "Load failed" gives false, yet "Sorry, load failed"
// still gives true because of "sorry".
bool HasBackendError(const std::string& query, bool testFailed) {
    const std::string answer = ToLower(query);
    if (testFailed && answer.find("failed") != std::string::npos) return true;
    for (const char* word : {"sorry", "invalid", "mismatch"})
        if (answer.find(word) != std::string::npos) return true;
    return false;
}

// A template because CheckList and AdCompleted hold different types that share the SyncType and
// Platform members. Both must match exactly, case included; an empty list gives false.
template <class Entry>
bool Lists(const std::vector<Entry>& list, std::string_view syncType, const std::string& platform) {
    return std::any_of(list.begin(), list.end(),
                       [&](const Entry& e) { return e.SyncType == syncType && e.Platform == platform; });
}

}  // namespace

std::string_view ToString(SharedUtils::SyncTypes v) { return kSyncTypes.NameOf(v); }
template <>
std::optional<SharedUtils::SyncTypes> Parse<SharedUtils::SyncTypes>(std::string_view n) {
    return kSyncTypes.ValueOf(n);
}

int SharedUtils::GetProjectId() { return ProjectID; }
Platforms SharedUtils::GetCurrentPlatform() { return Platform; }

// A missing preference reads as 0, so a player who hasn't answered counts as not consenting.
bool SharedUtils::GDPRConsent() { return engine::PlayerPrefs::GetInt("ConsentGiven", 0) == 1; }

Orientation SharedUtils::GameOrientation() {
    switch (engine::Application::orientation()) {
        case engine::ScreenOrientation::Portrait:
        case engine::ScreenOrientation::PortraitUpsideDown: return Orientation::Portrait;
        // Whatever isn't one of the two portrait values counts as landscape.
        default: return Orientation::Landscape;
    }
}

// Builds the store page address for an app, or none where the platform has no page. For Apple the
// id joins the path directly: "123" ends the address with "/app/id123".
std::optional<std::string> SharedUtils::AppURL(Platforms platform, const std::string& appID) {
    const StoreHosts& hosts = StoreHosts::Current();
    // Encoded so that characters such as "&" or "/" in an id can't change the structure of the
    // address.
    const std::string id = engine::Links::EncodeComponent(appID);
    switch (platform) {
        case Platforms::Google: return "https://" + hosts.GooglePlay + "/store/apps/details?id=" + id;
        case Platforms::Apple: return "itms-apps://" + hosts.AppleAppStore + "/app/id" + id;
        case Platforms::Amazon: return "https://" + hosts.AmazonAppstore + "/gp/mas/dl/android?p=" + id;
        case Platforms::UDP: return std::nullopt;
    }
    // For values outside the enumeration; the switch has no default, so compilers can warn when a
    // new platform lacks a case.
    return std::nullopt;
}

void SharedUtils::OpenAppURL(const std::string& appID) {
    // Does nothing when the current platform has no store address, as with UDP.
    if (auto url = AppURL(Platform, appID)) engine::Links::OpenURL(*url);
}

// The record lives in a ProjectSettings folder beside the data folder: "/opt/game/data/" is cut to
// "/opt/game/data", its parent is "/opt/game", and the result lies in "/opt/game/ProjectSettings".
std::filesystem::path SharedUtils::GetSavePath() {
    // Absolute first: the parent of a bare relative "resources" would be empty, which would put
    // the record at the file-system root.
    std::error_code ec;
    auto data = std::filesystem::absolute(engine::Application::dataPath(), ec);
    // The error-code overload doesn't report failure by throwing; the path is then used as the
    // application gave it.
    if (ec) data = engine::Application::dataPath();
    // parent_path works on the text alone, so ".." has to be folded first: the parent of "/a/b/.."
    // would otherwise be "/a/b".
    data = data.lexically_normal();
    if (!data.has_filename()) data = data.parent_path();  // "a/b/" -> "a/b"
    const std::filesystem::path folder = data.parent_path().string() + "/ProjectSettings";
    return folder / kProjectMetaFileName;
}

std::optional<ProjectMeta> SharedUtils::GetMeta() {
    const auto path = GetSavePath();
    // Reading is capped at kMaxFileBytes. No text means no record, and no warning is logged here,
    // unlike for malformed content below.
    const std::optional<std::string> text = engine::Files::ReadAll(path, engine::Resources::kMaxFileBytes);
    if (!text) return std::nullopt;
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value, which
    // the next check catches.
    const engine::Json j = engine::Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Warning("Sync record " + path.string() + " is not a JSON object; ignoring it");
        return std::nullopt;
    }
    return ProjectMeta::FromJson(j);
}

// isInterstitial picks the list to search, AdCompleted instead of CheckList, whatever syncType is.
// No readable record, or an absent AdCompleted, gives false.
bool SharedUtils::IsSynced(SyncTypes syncType, const std::string& platform, bool isInterstitial) {
    const auto meta = GetMeta();
    if (!meta) return false;
    const std::string_view name = ToString(syncType);
    if (isInterstitial) return meta->AdCompleted && Lists(*meta->AdCompleted, name, platform);
    return Lists(meta->CheckList, name, platform);
}

bool SharedUtils::HasError_AW(const std::string& query) { return HasBackendError(query, true); }
// The flag is inverted on the way: ignore true means "failed" isn't tested, while the other words
// still count.
bool SharedUtils::HasError_LMF(const std::string& query, bool ignore) { return HasBackendError(query, !ignore); }

void SharedUtils::ShowMessage_LMF(const std::string& message) { WriteLine(kFrameworkPrefix, message); }
void SharedUtils::ShowWarning_LMF(const std::string& message) { WriteLine(kFrameworkPrefix, message); }
void SharedUtils::ShowError_LMF(const std::string& message) { WriteLine(kFrameworkPrefix, message); }
void SharedUtils::ShowMessage_AW(const std::string& message) { WriteLine(kAdvertisingPrefix, message); }
void SharedUtils::ShowWarning_AW(const std::string& message) { WriteLine(kAdvertisingPrefix, message); }
void SharedUtils::ShowError_AW(const std::string& message) { WriteLine(kAdvertisingPrefix, message); }

}  // namespace TovaniInteractive::Shared
