// The save file under a hostile environment: odd file types and huge files at the save path,
// files this account may not open, and no data folder at all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "framework/SaveFolder.h"
#include "platform/app/Application.h"
#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;

namespace {

// Digest expected for a record at its defaults. A change to a default value or to the saved layout
// needs a new one here.
constexpr const char* kDefaultDigest = "cf8f281a1bf33ade793b9dfa272196f97dd0a45e0e9b5332ad2345536390939a";

// The record expected after a load that had to start over: saving the new file fills in the
// digest, so plain defaults would not compare equal.
SaveData DefaultsWithDigest() {
    SaveData d;
    d.hashOfSaveData = kDefaultDigest;
    return d;
}

void Sparse(const fs::path& p, off_t size) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // ftruncate sets the length without writing data, so even the 8 GiB case takes hardly any disk
    // space where the file system supports sparse files.
    ASSERT_EQ(::ftruncate(fd, size), 0) << std::strerror(errno);
    ::close(fd);
}

/// Binds a Unix socket at `path` and closes it again: the socket file stays.
void Socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds; the struct was zeroed above, so the path
    // always ends in a null.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Gives each test its own save folder, log capture and new save record. A test that calls
// CreateInstance again must also renew the live pointer.
class LMF_SaveSystemHostileTest : public ::testing::Test {
protected:
    void SetUp() override { live = &SaveData::CreateInstance(); }

    testsupport::SaveFolder folder;
    testsupport::LogCapture log;
    SaveData* live = nullptr;
};

TEST_F(LMF_SaveSystemHostileTest, WhatCannotBeASaveIsKeptAsideAtOnceAndPlayGoesOn) {
    const fs::path save = folder.SavePath();
    struct Case {
        const char* name;
        std::function<void()> plant;
        // Tells whether the copy is still the planted thing itself. The checks on file type use
        // symlink_status, which looks at a link and not at its target.
        std::function<bool(const fs::path&)> keptAsPlanted;
    } const cases[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0644), 0); },
         [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }},
        {"link to a FIFO",
         [&] {
             // The link's target lies in the same folder, so it is removed by name at the end of
             // each round.
             ASSERT_EQ(::mkfifo((folder.dir() / "elsewhere").c_str(), 0644), 0);
             fs::create_symlink(folder.dir() / "elsewhere", save);
         },
         [](const fs::path& p) { return fs::is_symlink(fs::symlink_status(p)); }},
        {"socket", [&] { Socket(save); }, [](const fs::path& p) { return fs::is_socket(fs::symlink_status(p)); }},
        {"one byte over the cap", [&] { Sparse(save, LMF_SaveSystem::kMaxFileBytes + 1); },
         [](const fs::path& p) { return fs::file_size(p) == LMF_SaveSystem::kMaxFileBytes + 1; }},
        {"8 GiB sparse file", [&] { Sparse(save, off_t{8} << 30); },
         [](const fs::path& p) { return fs::file_size(p) == std::uintmax_t{8} << 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        live = &SaveData::CreateInstance();
        // A value that is not the default, so a load that failed to reset the record would be
        // noticed.
        live->Coins = 7;
        // The round before left a new save file here, and mkfifo, bind and the symlink call fail
        // on a name already taken.
        fs::remove(save);
        c.plant();

        LMF_SaveSystem::LoadProgress();  // a FIFO opened for reading would wait here for ever

        EXPECT_EQ(*live, DefaultsWithDigest());
        const auto copies = folder.CorruptCopies();
        // Exactly one copy, since the planted thing is set aside a single time.
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(c.keptAsPlanted(copies[0]));
        // A usable default save must stand at the path straight away, as a regular file and not a
        // link to one.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
        EXPECT_EQ(folder.ReadSave(), DefaultsWithDigest().ToPrettyJson());
        EXPECT_TRUE(log.Contains("Lumenframe: Game save file successfully created at: " + save.string()));
        fs::remove(copies[0]);
        fs::remove(folder.dir() / "elsewhere");
        log.lines.clear();
    }
}

/// What the child found, one bit per fault (0: all as it should be).
enum ChildFault {
    kNotReset = 1,
    kSaved = 2,
    kNotSaidOnce = 4,
};

// When the save can be neither read nor moved aside, the run goes on from defaults but must never
// write, so the file on disk stays as it was. A child process running as nobody plays, and the
// parent inspects the folder afterwards.
TEST_F(LMF_SaveSystemHostileTest, ASaveThisAccountCannotReadOrMoveIsLeftInPlaceAndNeverOverwritten) {
    const fs::path save = folder.SavePath();
    struct Case {
        const char* name;
        fs::perms folderMode;  // the folder is root's; "nobody" plays
        std::function<void()> plant;
    } const cases[] = {
        {"mode 000 file in a folder open to all", fs::perms::all,
         [&] {
             live->Coins = 560;
             live->Level = 12;
             ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
             fs::permissions(save, fs::perms::none);
         }},
        {"FIFO in a folder this account cannot change", fs::perms(0755),
         [&] { ASSERT_EQ(::mkfifo(save.c_str(), 0666), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(save);
        c.plant();
        // Reading a FIFO would block, so only a regular file is read. The empty string also serves
        // below to tell the two cases apart.
        const std::string before = fs::is_regular_file(save) ? folder.ReadSave() : std::string();
        // Set only after planting, and undone after the child has ended, so the limits apply to
        // the child's run alone.
        fs::permissions(folder.dir(), c.folderMode);

        // Only a number comes back from the child, so its findings are packed into bits, and 0
        // means that all was as expected.
        const int faults = testsupport::RunAs(testsupport::kNobody, testsupport::kNobody, [] {
            testsupport::LogCapture childLog;
            SaveData& record = SaveData::CreateInstance();
            record.Coins = 7;
            LMF_SaveSystem::LoadProgress();
            int found = record == SaveData() ? 0 : kNotReset;
            // Play on: the wins of this run are saved as usual, and the menu's reset deletes.
            record.Coins = 100;
            if (LMF_SaveSystem::SaveProgress()) found |= kSaved;
            LMF_SaveSystem::DeleteProgress();
            // A second try after deleting: DeleteProgress must not lift the block on saving.
            if (LMF_SaveSystem::SaveProgress()) found |= kSaved;
            const auto said = std::count_if(childLog.lines.begin(), childLog.lines.end(), [](const auto& l) {
                return l.text.find("will not be saved") != std::string::npos;
            });
            // One load, two saves and one delete together may give the notice only once.
            if (said != 1) found |= kNotSaidOnce;
            return found;
        });
        fs::permissions(folder.dir(), fs::perms::owner_all);

        // A child that could not change its account has tested nothing, so this is kept apart from
        // the fault bits.
        ASSERT_NE(faults, testsupport::kDropFailed) << "could not run as nobody";
        EXPECT_EQ(faults, 0);
        // The save's own name must be the only one in the folder, so copies set aside and
        // temporary files both fail here.
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"SavedGame.json"}) << "moved, copied or a temporary left";
        if (before.empty()) {
            EXPECT_TRUE(fs::is_fifo(save));
        } else {
            EXPECT_EQ(fs::status(save).permissions() & fs::perms::mask, fs::perms::none);
            EXPECT_EQ(folder.ReadSave(), before) << "the player's file was overwritten";
        }
    }
}

TEST_F(LMF_SaveSystemHostileTest, WithoutADataFolderNothingIsWrittenAnywhere) {
    testsupport::TempFolder cwd("cwd");
    const fs::path previous = fs::current_path();
    // The test moves into an empty folder, where a file written to a relative path would be found.
    fs::current_path(cwd.path());
    engine::Application::SetPersistentDataPath("");
    live->Coins = 9;

    LMF_SaveSystem::LoadProgress();
    live->Coins = 10;
    const bool saved = LMF_SaveSystem::SaveProgress();

    // Goes back before the checks, and before cwd is destroyed at the end of the test.
    fs::current_path(previous);
    EXPECT_FALSE(saved);
    // The save fails, yet the record carries the digest for 10 coins, so the digest is worked out
    // before the write is tried.
    EXPECT_EQ(*live, [] {
        SaveData d;
        d.Coins = 10;
        d.hashOfSaveData = LMF_SaveSystem::HashGenerator(d.SaveObjectCreator().ToPrettyJson());
        return d;
    }());
    EXPECT_TRUE(fs::is_empty(cwd.path())) << "written relative to the working directory";
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const auto& l) { return l.level == engine::LogLevel::Error; }));
}

TEST_F(LMF_SaveSystemHostileTest, FoldersLeftAtTemporaryNamesDoNotBlockSaving) {
    // What an older build or a crashed copy may leave: folders at the old fixed name and at
    // this process's first temporary names.
    fs::create_directories(folder.dir() / "SavedGame.json.tmp" / "x");
    // The first three temporary names are taken by folders that are not empty, so none can be
    // opened as a file or removed with a plain rmdir. Saving has to get past them.
    for (int n = 0; n < 3; ++n) fs::create_directories(engine::Files::TemporaryPathFor(folder.SavePath(), n) / "x");
    live->Coins = 31;
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
    // A new record, so the 31 coins can only come from the file.
    live = &SaveData::CreateInstance();
    LMF_SaveSystem::LoadProgress();
    EXPECT_EQ(live->Coins, 31);
    // No tamper warning means that the digest in the file matched its contents on loading.
    EXPECT_FALSE(log.Contains(LMF_SaveSystem::kTamperWarning));
}

}  // namespace
