/*
 * Runs the Files functions against real files in a temporary folder. Starting states, such as a
 * leftover temporary file or a symlink, are planted with a plain stream or std::filesystem, then
 * Files is called and the result is read back. Where a stray temporary file would matter, the
 * tests look for its name or count the folder's entries. The unsynced folder and the sync counter
 * belong to Files and not to the fixture, so the test that uses them compares counter differences
 * and clears the setting at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Files;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // The stream is a temporary object, so it is flushed and closed when the statement ends and
    // the next line can read the file. Binary mode keeps the bytes as given.
    static void Plain(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Counts direct children only. The iterator skips "." and "..", so a folder with a single file
    // gives 1.
    std::size_t EntryCount() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    testsupport::TempFolder temp{"files"};
    const fs::path dir = temp.path();
    testsupport::LogCapture log;  // failures are logged; keep them off the test output
};

TEST_F(FilesTest, ReadAllReturnsTheExactBytesIncludingNulAndNoFinalNewline) {
    // The length is passed because the string would otherwise stop at the NUL after "a".
    const std::string bytes("a\0b\r\n\xff", 6);
    Plain(dir / "f", bytes);
    EXPECT_EQ(Files::ReadAll(dir / "f"), bytes);
    Plain(dir / "empty", "");
    // An empty file is a successful read of no bytes, unlike the missing file in the next test,
    // which gives nullopt.
    EXPECT_EQ(Files::ReadAll(dir / "empty"), std::string());
}

TEST_F(FilesTest, ReadAllOfAMissingFileOrAFolderIsNone) {
    EXPECT_EQ(Files::ReadAll(dir / "missing"), std::nullopt);
    fs::create_directory(dir / "folder");
    EXPECT_EQ(Files::ReadAll(dir / "folder"), std::nullopt);
}

TEST_F(FilesTest, WriteAtomicCreatesAndReplacesAndLeavesNoTemporaryFile) {
    // The longer text goes first: a write in place without truncation would leave its tail after
    // "second".
    ASSERT_TRUE(Files::WriteAtomic(dir / "f", "first, longer content"));
    EXPECT_EQ(Files::ReadAll(dir / "f"), "first, longer content");
    ASSERT_TRUE(Files::WriteAtomic(dir / "f", "second"));
    EXPECT_EQ(Files::ReadAll(dir / "f"), "second");
    EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(dir / "f")));
    // The count also catches a temporary file left under some other name.
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, WriteAtomicClearsALeftoverOfACrashedWrite) {
    // The leftover sits at the very name the next write uses, and it is longer than "whole", so
    // remains of it would show in the result.
    Plain(Files::TemporaryPathFor(dir / "f"), "half a fi");
    ASSERT_TRUE(Files::WriteAtomic(dir / "f", "whole"));
    EXPECT_EQ(Files::ReadAll(dir / "f"), "whole");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FilesTest, WriteAtomicNeverWritesThroughASymlinkAtTheTemporaryName) {
    Plain(dir / "victim", "keep me");
    // A write that followed the link would put "new" into the victim, and renaming the link into
    // place would leave "f" as a symlink. The checks below cover both.
    fs::create_symlink(dir / "victim", Files::TemporaryPathFor(dir / "f"));
    ASSERT_TRUE(Files::WriteAtomic(dir / "f", "new"));
    EXPECT_EQ(Files::ReadAll(dir / "victim"), "keep me");
    EXPECT_EQ(Files::ReadAll(dir / "f"), "new");
    EXPECT_FALSE(fs::is_symlink(dir / "f"));
}

TEST_F(FilesTest, FailedWriteReportsFalseAndKeepsTheOldFile) {
    Plain(dir / "f", "old");
    // The target is a non-empty folder in place of the file: the rename must fail.
    fs::create_directory(dir / "blocked");
    Plain(dir / "blocked" / "inside", "x");
    EXPECT_FALSE(Files::WriteAtomic(dir / "blocked", "new"));
    // A write that fails at the rename has already made its temporary file and must remove it
    // itself.
    EXPECT_FALSE(Files::Exists(Files::TemporaryPathFor(dir / "blocked")));
    // A folder that does not exist cannot take the temporary file.
    EXPECT_FALSE(Files::WriteAtomic(dir / "no-such-folder" / "f", "new"));
    EXPECT_EQ(Files::ReadAll(dir / "f"), "old");
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(FilesTest, DeleteTreatsAMissingFileAsDeleted) {
    Plain(dir / "f", "x");
    EXPECT_TRUE(Files::Delete(dir / "f"));
    EXPECT_FALSE(Files::Exists(dir / "f"));
    // True means that the file is gone afterwards, so a caller need not ask Exists first.
    EXPECT_TRUE(Files::Delete(dir / "f"));
}

TEST_F(FilesTest, ExistsSeesFilesFoldersAndDanglingSymlinks) {
    EXPECT_FALSE(Files::Exists(dir / "f"));
    Plain(dir / "f", "x");
    EXPECT_TRUE(Files::Exists(dir / "f"));
    EXPECT_TRUE(Files::Exists(dir));
    // The link's target is never created. A check that followed the link would answer false, so
    // Exists has to look at the link itself.
    fs::create_symlink(dir / "nowhere", dir / "link");
    EXPECT_TRUE(Files::Exists(dir / "link"));
}

TEST_F(FilesTest, RenameAsideKeepsTheBytesUnderFreshTaggedNames) {
    Plain(dir / "save.json", "broken 1");
    const auto first = Files::RenameAside(dir / "save.json", "corrupt");
    ASSERT_TRUE(first);
    // The file is put back under the same name, so both calls get the same path and tag and the
    // names must differ by something else.
    Plain(dir / "save.json", "broken 2");
    const auto second = Files::RenameAside(dir / "save.json", "corrupt");
    ASSERT_TRUE(second);

    EXPECT_NE(*first, *second);  // same second, still two names
    EXPECT_EQ(first->parent_path(), dir);
    // rfind with position 0 is a prefix test: it gives 0 only when the name starts with the text.
    EXPECT_EQ(first->filename().string().rfind("save.json.corrupt-", 0), 0u) << *first;
    EXPECT_EQ(Files::ReadAll(*first), "broken 1");
    EXPECT_EQ(Files::ReadAll(*second), "broken 2");
    EXPECT_FALSE(Files::Exists(dir / "save.json"));
}

TEST_F(FilesTest, RenameAsideOfAMissingFileFails) {
    EXPECT_EQ(Files::RenameAside(dir / "missing", "corrupt"), std::nullopt);
}

TEST_F(FilesTest, WritesInsideTheUnsyncedFolderSkipTheirSyncsAndAllOthersSyncFileAndFolder) {
    // The folders are made up front because WriteAtomic fails when the target's folder is missing.
    fs::create_directories(dir / "scratch" / "match-1");
    fs::create_directories(dir / "scratch-player");
    Files::SetUnsyncedFolder(dir / "scratch");
    struct Case {
        fs::path path;
        long syncs;
    } cases[] = {
        {dir / "scratch" / "SavedGame.json", 0},
        {dir / "scratch" / "match-1" / "SavedGame.json", 0},
        {dir / "scratch" / "." / "match-1" / "Prefs.json", 0},
        {dir / "scratch-player" / "SavedGame.json", 2},  // shares the folder's name as a prefix only
        {dir / "scratch" / ".." / "SavedGame.json", 2},   // climbs out of it
        {dir / "SavedGame.json", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // The counter keeps running from write to write, so the difference is checked: 2 for the
        // file and its folder, 0 inside the unsynced folder.
        const long before = Files::SyncCount();
        ASSERT_TRUE(Files::WriteAtomic(c.path, "content"));
        EXPECT_EQ(Files::ReadAll(c.path), "content");
        EXPECT_EQ(Files::SyncCount() - before, c.syncs);
    }
    Files::SetUnsyncedFolder({});
    const long before = Files::SyncCount();
    ASSERT_TRUE(Files::WriteAtomic(dir / "scratch" / "SavedGame.json", "again"));
    EXPECT_EQ(Files::SyncCount() - before, 2) << "cleared: every write syncs again";
}

}  // namespace
