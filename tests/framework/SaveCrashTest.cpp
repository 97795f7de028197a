// The save file survives the game being killed at any moment of a save: a child process saves
// changing progress in a loop and is killed with SIGKILL at random moments; after every kill
// the file must load, without a reset, as the last save the child finished or the one it was
// writing.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "framework/SaveFolder.h"
#include "support/LogCapture.h"

namespace {

constexpr int kKills = 300;
constexpr int kLongestDelayMicroseconds = 4000;

/// Progress number `n` spread over several members, with a list whose length changes, so a
/// torn or mixed file shows up as a broken document or a wrong digest.
void ApplyProgress(SaveData& d, std::int32_t n) {
    d.Coins = n;
    d.HighScore = n * 3;
    d.Level = n % 40 + 1;
    d.Sublevel = n % 4;
    d.PlayersData.assign(static_cast<std::size_t>(n % 10 + 1), PlayerData(false));
    for (std::size_t i = 0; i < d.PlayersData.size(); i += 2) d.PlayersData[i].isUnlocked = true;
}

bool WriteNumber(int fd, std::int32_t n) { return ::write(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n); }

/// The child: loads the file as a game start does, reports the loaded progress, then saves
/// progress n+1, n+2, ... and reports each save once SaveProgress has returned.
[[noreturn]] void SaveForever(int reportFd) {
    engine::Log::SetStderr(false);
    SaveData& live = SaveData::CreateInstance();
    LMF_SaveSystem::LoadProgress();
    std::int32_t n = live.Coins;
    if (!WriteNumber(reportFd, n)) ::_exit(1);
    for (int i = 0; i < 1000000; ++i) {
        ApplyProgress(live, ++n);
        if (!LMF_SaveSystem::SaveProgress() || !WriteNumber(reportFd, n)) ::_exit(1);
    }
    ::_exit(0);
}

std::vector<std::int32_t> ReadReports(int fd) {
    std::vector<std::int32_t> reports;
    std::int32_t n = 0;
    while (::read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n)) reports.push_back(n);
    return reports;
}

TEST(SaveCrash, KillAtAnyMomentLeavesTheLastOrTheInterruptedSave) {
    testsupport::SaveFolder folder;
    testsupport::LogCapture log;
    SaveData* live = &SaveData::CreateInstance();
    ApplyProgress(*live, 0);
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());

    std::mt19937 schedule(20240611);  // fixed, so a failure replays with the same kill times
    std::uniform_int_distribution<int> delay(0, kLongestDelayMicroseconds);
    std::int32_t onDisk = 0;
    int killsAfterSaving = 0;
    int interruptedSavesKept = 0;  // killed after the rename, before the report
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // The delay counts from the child's first report, so a busy machine still kills
        // during the saves rather than during the child's start.
        std::int32_t loaded = -1;
        const bool started = ::read(pipeFds[0], &loaded, sizeof loaded) == static_cast<ssize_t>(sizeof loaded);
        ::usleep(static_cast<useconds_t>(delay(schedule)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started && WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        ASSERT_EQ(loaded, onDisk) << "the child did not load the last save";
        // Then one report per finished save.
        const std::vector<std::int32_t> reports = ReadReports(pipeFds[0]);
        ::close(pipeFds[0]);
        const std::int32_t lastFinished = reports.empty() ? onDisk : reports.back();
        if (!reports.empty()) ++killsAfterSaving;

        log.lines.clear();
        live = &SaveData::CreateInstance();
        LMF_SaveSystem::LoadProgress();
        ASSERT_FALSE(log.Contains(LMF_SaveSystem::kTamperWarning)) << "progress was reset";
        ASSERT_TRUE(folder.CorruptCopies().empty()) << "the file was unreadable";
        ASSERT_TRUE(live->Coins == lastFinished || live->Coins == lastFinished + 1)
            << "loaded " << live->Coins << ", last finished save " << lastFinished;
        SaveData expected;
        ApplyProgress(expected, live->Coins);
        expected.hashOfSaveData = live->hashOfSaveData;
        ASSERT_EQ(*live, expected) << "the file mixes two saves";
        if (live->Coins != lastFinished) ++interruptedSavesKept;
        onDisk = live->Coins;
    }
    RecordProperty("kills_after_saving", killsAfterSaving);
    RecordProperty("interrupted_saves_kept", interruptedSavesKept);
    // Kills must land among finished saves too, or the test proves little.
    EXPECT_GT(killsAfterSaving, 0);
    // At most the one temporary file of the last interrupted save is left, never a heap of them.
    EXPECT_LE(std::distance(std::filesystem::directory_iterator(folder.dir()), std::filesystem::directory_iterator()),
              2);
}

}  // namespace
