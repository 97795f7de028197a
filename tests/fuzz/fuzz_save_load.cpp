// Loads arbitrary bytes as the save file, as a game start does, and checks that the game is
// left with a valid record and a save file that loads cleanly, whatever the bytes were.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/files/Files.h"

namespace fs = std::filesystem;

namespace {

void Require(bool condition, const char* what) { fuzzsupport::Require(condition, "save-file", what); }

/// Removes the copies kept aside under `prefix` after checking they hold `bytes`; their number.
int RemoveKeptCopies(const fs::path& folder, const std::string& prefix, const std::string& bytes) {
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        Require(engine::Files::ReadAll(entry.path()) == bytes, "the kept copy differs from the file it replaced");
        fs::remove(entry.path());
        ++copies;
    }
    return copies;
}

void RequireValid(const SaveData& d) {
    Require(std::isfinite(d.MusicVolume) && d.MusicVolume >= 0 && d.MusicVolume <= 1, "music volume out of range");
    Require(std::isfinite(d.SFXVolume) && d.SFXVolume >= 0 && d.SFXVolume <= 1, "effects volume out of range");
    Require(d.hashOfSaveData == LMF_SaveSystem::HashGenerator(LMF_SaveSystem::SaveObjectJSON()),
            "the live record does not carry its own digest");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fuzzsupport::UseScratchDataFolder("tilechase-fuzz");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = LMF_SaveSystem::GetSavePath();
    Require(engine::Files::WriteAtomic(path, bytes), "cannot write the input");
    const bool isObject = [&] {
        const auto j = engine::OrderedJson::parse(bytes, nullptr, false);
        return !j.is_discarded() && j.is_object();
    }();

    SaveData& live = SaveData::CreateInstance();
    LMF_SaveSystem::LoadProgress();

    Require(SaveData::Instance() == &live, "the live record moved");
    RequireValid(live);
    const int corrupt = RemoveKeptCopies(folder, "SavedGame.json.corrupt-", bytes);
    Require(corrupt == (isObject ? 0 : 1), "a bad file was not kept aside exactly once");
    // An object whose digest does not match is kept aside as tampered, and progress starts over.
    const int tampered = RemoveKeptCopies(folder, "SavedGame.json.tampered-", bytes);
    Require(tampered <= (isObject ? 1 : 0), "a file was kept aside as tampered more than once");
    if (tampered == 1) {
        SaveData defaults;
        defaults.hashOfSaveData = live.hashOfSaveData;
        Require(live == defaults, "a tampered file did not reset the progress");
    }

    // Whatever was loaded, the file now on disk is accepted as it is by the next start.
    const SaveData loaded = live;
    SaveData& next = SaveData::CreateInstance();
    LMF_SaveSystem::LoadProgress();
    Require(next == loaded, "the file written after loading does not load back unchanged");
    return 0;
}
