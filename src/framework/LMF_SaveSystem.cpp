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

/// The file's JSON object, or none when it cannot be read or is not a JSON object.
std::optional<engine::OrderedJson> ReadSaveObject(const std::string& path) {
    const std::optional<std::string> text = engine::Files::ReadAll(path);
    if (!text) return std::nullopt;
    engine::OrderedJson j = engine::OrderedJson::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return j;
}

/// The digest of `record` as SaveProgress computes it: over its digest copy's fixed text.
std::string DigestOf(const SaveData& record) {
    return LMF_SaveSystem::HashGenerator(record.SaveObjectCreator().ToPrettyJson());
}

/// A file we cannot use is kept for the player (or support) under a new name, never lost, and
/// play goes on with new progress.
void StartOverFromUnreadableFile(SaveData& live, const std::string& path) {
    live = SaveData();
    const std::optional<std::filesystem::path> kept = engine::Files::RenameAside(path, "corrupt");
    if (!kept) {
        // Writing now would destroy the only copy; the progress in memory is new either way.
        engine::Log::Error("Save file " + path + " is unreadable and could not be moved aside; not replacing it");
        return;
    }
    engine::Log::Warning("Save file could not be read, kept it as " + kept->string() + " and started new progress");
    if (LMF_SaveSystem::SaveProgress()) SharedUtils::ShowMessage_LMF("Game save file successfully created at: " + path);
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
    const std::string path = GetSavePath();
    if (!engine::Files::Exists(path)) {
        if (SaveProgress()) SharedUtils::ShowMessage_LMF("Game save file successfully created at: " + path);
        return;
    }
    const std::optional<engine::OrderedJson> stored = ReadSaveObject(path);
    if (!stored) {
        StartOverFromUnreadableFile(*live, path);
        return;
    }
    live->ReadFrom(*stored);
    if (DigestOf(*live) != live->hashOfSaveData) {
        *live = SaveData();
        engine::Files::Delete(path);
        SaveProgress();
        engine::Log::Warning(kTamperWarning);
    }
    SharedUtils::ShowMessage_LMF("Game save file successfully loaded from: " + path);
}

void LMF_SaveSystem::DeleteProgress() {
    const std::string path = GetSavePath();
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
}

std::string LMF_SaveSystem::SaveObjectJSON() {
    const SaveData* live = SaveData::Instance();
    return live ? live->SaveObjectCreator().ToPrettyJson() : std::string();
}

std::string LMF_SaveSystem::HashGenerator(const std::string& saveContent) { return engine::Sha256Hex(saveContent); }

std::string LMF_SaveSystem::GetSavePath() { return (engine::Application::persistentDataPath() / kFileName).string(); }
