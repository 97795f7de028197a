// Saving progress: the digest of the record's digest copy plus the atomic write of the file,
// for a record with ten characters, as the game saves after a match or a purchase.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

/// A fresh data folder under `base` for the length of one benchmark, with a progressed record.
class SaveSetup {
public:
    explicit SaveSetup(const fs::path& base) {
        std::string pattern = (base / "tilechase-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        engine::Application::SetPersistentDataPath(folder_);
        SaveData& d = SaveData::CreateInstance();
        d.MusicVolume = 0.8f;
        d.Level = 17;
        d.Sublevel = 2;
        d.Coins = 12345;
        d.HighScore = 98765;
        d.CurrentRunner = 3;
        for (int i = 0; i < 10; ++i) d.PlayersData.emplace_back(i % 3 == 0);
    }
    ~SaveSetup() {
        SaveData::ClearInstance();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    bool ok() const { return !folder_.empty(); }

private:
    fs::path folder_;
};

/// The whole SaveProgress: digest copy, its text, SHA-256, the file's text, temporary file,
/// fsync, rename, fsync of the folder. `base` decides the file system the file lives on.
void SaveTo(benchmark::State& state, const fs::path& base) {
    engine::Log::SetStderr(false);
    SaveSetup setup(base);
    if (!setup.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        SaveData::Instance()->Coins++;
        if (!LMF_SaveSystem::SaveProgress()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}

void BM_SaveProgress_Disk(benchmark::State& state) { SaveTo(state, fs::temp_directory_path()); }
void BM_SaveProgress_Memory(benchmark::State& state) { SaveTo(state, "/dev/shm"); }

/// Only the CPU part of a save: the digest copy's text and its SHA-256, then the file's text.
void BM_DigestAndText(benchmark::State& state) {
    SaveSetup setup(fs::temp_directory_path());
    SaveData& d = *SaveData::Instance();
    for (auto _ : state) {
        d.hashOfSaveData = LMF_SaveSystem::HashGenerator(LMF_SaveSystem::SaveObjectJSON());
        benchmark::DoNotOptimize(d.ToPrettyJson());
    }
}

}  // namespace

// The disk variant waits on fsync: wall time is what the player feels.
BENCHMARK(BM_SaveProgress_Disk)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveProgress_Memory)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DigestAndText)->Unit(benchmark::kMicrosecond);
