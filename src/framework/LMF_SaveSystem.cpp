#include "framework/LMF_SaveSystem.h"

#include <optional>

#include "framework/SaveData.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/digest/Sha256.h"
#include "platform/files/Files.h"
#include "shared/SharedUtils.h"

namespace {

using TovaniInteractive::Shared::SharedUtils;

constexpr const char* kFileName = "SavedGame.json";

/// A save file this run must not replace (it could not be read or moved aside): every save of
/// the run is skipped, since the atomic rename of a save would put a new file in its place.
/// Kept per path, so a run pointed at another folder (tests, --data-dir) saves again.
std::string& ProtectedPath() {
    static std::string path;
    return path;
}

bool SavesSkipped(const std::string& path) {
    return engine::Application::persistentDataPath().empty() || path == ProtectedPath();
}

/// The file's JSON object, or none when it is not a JSON object.
std::optional<engine::OrderedJson> ParseSaveObject(const std::string& text) {
    engine::OrderedJson j = engine::OrderedJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

/// The digest of `record` as SaveProgress computes it: over its digest copy's fixed text.
std::string DigestOf(const SaveData& record) {
    return LMF_SaveSystem::HashGenerator(record.SaveObjectCreator().ToPrettyJson());
}

/// A file we must not replace stays where it is; play goes on with new progress in memory.
void PlayOnWithoutSaving(SaveData& live, const std::string& path, const std::string& why) {
    live = SaveData();
    ProtectedPath() = path;
    engine::Log::Error("Save file " + path + " " + why +
                       "; it is left as it is, and this run plays on new progress that will not be saved");
}

/// A file we cannot use is kept for the player (or support) under a new name, never lost, and
/// play goes on with new progress.
void StartOverFromUnreadableFile(SaveData& live, const std::string& path) {
    live = SaveData();
    const std::optional<std::filesystem::path> kept = engine::Files::RenameAside(path, "corrupt");
    if (!kept) {
        // Writing now would destroy the only copy.
        PlayOnWithoutSaving(live, path, "is unreadable and could not be moved aside");
        return;
    }
    engine::Log::Warning("Save file could not be read, kept it as " + kept->string() + " and started new progress");
    if (LMF_SaveSystem::SaveProgress()) SharedUtils::ShowMessage_LMF("Game save file successfully created at: " + path);
}

/// A digest that does not match: progress starts over from the defaults, and the edited file is
/// kept beside the save rather than deleted, so a bit flip or a hand edit loses nothing for good.
void ResetTamperedFile(SaveData& live, const std::string& path) {
    live = SaveData();
    if (!engine::Files::RenameAside(path, "tampered")) {
        PlayOnWithoutSaving(live, path, "failed its digest check and could not be moved aside");
        engine::Log::Warning(LMF_SaveSystem::kTamperWarning);
        return;
    }
    LMF_SaveSystem::SaveProgress();
    engine::Log::Warning(LMF_SaveSystem::kTamperWarning);
}

}  // namespace

bool LMF_SaveSystem::SaveProgress() {
    SaveData* live = SaveData::Instance();
    if (!live) {
        engine::Log::Error("SaveProgress: there is no save record to write");
        return false;
    }
    live->hashOfSaveData = DigestOf(*live);
    const std::string path = GetSavePath();
    if (SavesSkipped(path)) return false;  // said once, when the run started without saving
    if (!engine::Files::WriteAtomic(path, live->ToPrettyJson())) {
        engine::Log::Error("SaveProgress: could not write " + path + "; the previous file is unchanged");
        return false;
    }
    return true;
}

void LMF_SaveSystem::LoadProgress() {
    SaveData* live = SaveData::Instance();
    if (!live) {
        engine::Log::Error("LoadProgress: there is no save record to load into");
        return;
    }
    if (engine::Application::persistentDataPath().empty()) {
        *live = SaveData();
        engine::Log::Error("No data folder for the save file (no absolute home folder); progress will not be saved");
        return;
    }
    const std::string path = GetSavePath();
    if (ProtectedPath() == path) ProtectedPath().clear();  // looked at afresh
    if (!engine::Files::Exists(path)) {
        if (SaveProgress()) SharedUtils::ShowMessage_LMF("Game save file successfully created at: " + path);
        return;
    }
    const engine::Files::ReadResult read = engine::Files::Read(path, kMaxFileBytes);
    if (read.status == engine::Files::ReadStatus::PermissionDenied) {
        PlayOnWithoutSaving(*live, path, "cannot be opened (permission denied)");
        return;
    }
    const std::optional<engine::OrderedJson> stored = read.status == engine::Files::ReadStatus::Ok
                                                          ? ParseSaveObject(read.content)
                                                          : std::nullopt;
    if (!stored) {
        StartOverFromUnreadableFile(*live, path);
        return;
    }
    live->ReadFrom(*stored);
    if (DigestOf(*live) != live->hashOfSaveData) ResetTamperedFile(*live, path);
    SharedUtils::ShowMessage_LMF("Game save file successfully loaded from: " + path);
}

void LMF_SaveSystem::DeleteProgress() {
    const std::string path = GetSavePath();
    if (SavesSkipped(path)) return;  // the file this run must leave alone
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

std::string LMF_SaveSystem::SaveObjectJSON() {
    const SaveData* live = SaveData::Instance();
    return live ? live->SaveObjectCreator().ToPrettyJson() : std::string();
}

std::string LMF_SaveSystem::HashGenerator(const std::string& saveContent) { return engine::Sha256Hex(saveContent); }

std::string LMF_SaveSystem::GetSavePath() { return (engine::Application::persistentDataPath() / kFileName).string(); }
