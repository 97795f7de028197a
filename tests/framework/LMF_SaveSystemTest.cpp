/*
 * Runs the save system against a save folder and checks the live record, the file and the captured
 * log together. A typical test changes the live SaveData, saves it, creates a new record as a game
 * start would, alters the file if the case calls for it, then lets LoadProgress decide between
 * accepting, resetting and setting aside. The record is one shared instance, so the fixture's
 * pointer has to be taken again after each CreateInstance, and LoadProgress needs a live record to
 * fill.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "framework/SaveFolder.h"
#include "platform/files/Files.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using engine::OrderedJson;

/// SHA-256 of the default record's digest text, computed outside the game (sha256sum).
constexpr const char* kDefaultDigest = "cf8f281a1bf33ade793b9dfa272196f97dd0a45e0e9b5332ad2345536390939a";

class LMF_SaveSystemTest : public ::testing::Test {
protected:
    void SetUp() override { live = &SaveData::CreateInstance(); }

    std::string Created() const {
        return "Lumenframe: Game save file successfully created at: " + folder.SavePath().string();
    }
    std::string Loaded() const {
        return "Lumenframe: Game save file successfully loaded from: " + folder.SavePath().string();
    }
    // Level and text must match on the same line, so another warning, or this text at another
    // level, does not count.
    bool Warned() const {
        return std::any_of(log.lines.begin(), log.lines.end(), [](const testsupport::LogCapture::Line& l) {
            return l.level == engine::LogLevel::Warning && l.text == LMF_SaveSystem::kTamperWarning;
        });
    }
    /// Saves some progress, then starts over as at the next game start.
    void SaveProgressAndRestart() {
        // The values are picked so that each later edit is a real change: neighbor 1 can become 0,
        // and the second character is locked so that unlocking it alters the record.
        live->Coins = 560;
        live->Level = 12;
        live->CurrentNeighbor = 1;
        live->PlayersData = {PlayerData(true), PlayerData(false)};
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
        live = &SaveData::CreateInstance();
        // Clearing here lets the tests count just the lines that the following load writes.
        log.lines.clear();
    }
    SaveData DefaultsWithDigest() const {
        SaveData d;
        d.hashOfSaveData = kDefaultDigest;
        return d;
    }
    // Memory and disk are checked separately, because a reset that only fixed the live record
    // would meet the edited file again at the next start.
    void ExpectReset() {
        EXPECT_EQ(*live, DefaultsWithDigest());
        SaveData onDisk;
        onDisk.ReadFrom(folder.ReadSaveJson());
        EXPECT_EQ(onDisk, DefaultsWithDigest());
        EXPECT_TRUE(Warned());
    }

    testsupport::SaveFolder folder;
    testsupport::LogCapture log;
    SaveData* live = nullptr;
};

TEST_F(LMF_SaveSystemTest, FirstStartWritesTheDefaultsWithTheirDigest) {
    LMF_SaveSystem::LoadProgress();
    EXPECT_EQ(LMF_SaveSystem::GetSavePath(), folder.SavePath().string());
    EXPECT_EQ(folder.ReadSave(), DefaultsWithDigest().ToPrettyJson());
    // The live record already holds its digest here, yet hashing it again gives the same value, so
    // the hashed text must not depend on the stored digest.
    EXPECT_EQ(LMF_SaveSystem::HashGenerator(LMF_SaveSystem::SaveObjectJSON()), kDefaultDigest);
    EXPECT_TRUE(log.Contains(Created()));
    EXPECT_FALSE(Warned());
}

TEST_F(LMF_SaveSystemTest, SavedProgressLoadsBackAtTheNextStart) {
    SaveProgressAndRestart();
    LMF_SaveSystem::LoadProgress();
    EXPECT_EQ(live->Coins, 560);
    EXPECT_EQ(live->Level, 12);
    EXPECT_EQ(live->PlayersData, (std::vector<PlayerData>{PlayerData(true), PlayerData(false)}));
    EXPECT_FALSE(Warned());
    EXPECT_TRUE(log.Contains(Loaded()));
}

TEST_F(LMF_SaveSystemTest, EditedProgressResetsToTheDefaults) {
    // Every edit leaves a valid JSON object, so only the digest check or the type of a value can
    // turn it down. The last case keeps the digits of 560 but makes them a string, which must
    // reset as well.
    const std::pair<const char*, std::function<void(OrderedJson&)>> edits[] = {
        {"coins", [](OrderedJson& j) { j["Coins"] = 99999; }},
        {"level", [](OrderedJson& j) { j["Level"] = 40; }},
        {"neighbor", [](OrderedJson& j) { j["CurrentNeighbor"] = 0; }},
        {"unlock", [](OrderedJson& j) { j["PlayersData"][1]["isUnlocked"] = true; }},
        {"extra character",
         [](OrderedJson& j) {
             // The double braces build one object with a single key, which adds a third, unlocked
             // entry after the two saved ones.
             j["PlayersData"].push_back({{"isUnlocked", true}});
         }},
        {"upper-case digest",
         [](OrderedJson& j) {
             std::string h = j["hashOfSaveData"];
             // The hexadecimal value stays the same and only its spelling changes, so the digest
             // has to match as exact text.
             std::transform(h.begin(), h.end(), h.begin(), ::toupper);
             j["hashOfSaveData"] = h;
         }},
        {"digest missing", [](OrderedJson& j) { j.erase("hashOfSaveData"); }},
        {"digest empty", [](OrderedJson& j) { j["hashOfSaveData"] = ""; }},
        {"coins of another type", [](OrderedJson& j) { j["Coins"] = "560"; }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        SaveProgressAndRestart();
        OrderedJson j = folder.ReadSaveJson();
        edit(j);
        const std::string edited = j.dump(4);
        folder.WriteSave(edited);
        // Taken before the load to show that the reset overwrites the record in place instead of
        // creating another one.
        SaveData* const before = live;

        LMF_SaveSystem::LoadProgress();

        ExpectReset();
        EXPECT_EQ(SaveData::Instance(), before);  // references to the live record stay valid
        // The warning comes first, then the loaded line.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0].text, LMF_SaveSystem::kTamperWarning);
        EXPECT_EQ(log.lines[1].text, Loaded());
        // Files kept aside come in two kinds: a readable object with a wrong digest is a tampered
        // copy, while content that is no save object is a corrupt copy.
        EXPECT_TRUE(folder.CorruptCopies().empty());
        // The edited file is not lost: it is kept aside byte for byte.
        const auto kept = folder.TamperedCopies();
        ASSERT_EQ(kept.size(), 1u);
        std::ifstream in(kept[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), edited);
        // The next round expects exactly one copy, so this one has to go first.
        fs::remove(kept[0]);
    }
}

TEST_F(LMF_SaveSystemTest, VolumesRunnerAndLayoutAreNotGuarded) {
    // These members can be changed by hand without a reset, since the digest leaves them out. The
    // effects case also writes a whole number where a fraction is usual.
    const std::pair<const char*, std::function<void(OrderedJson&)>> edits[] = {
        {"music", [](OrderedJson& j) { j["MusicVolume"] = 0.3; }},
        {"effects", [](OrderedJson& j) { j["SFXVolume"] = 0; }},
        {"runner", [](OrderedJson& j) { j["CurrentRunner"] = 5; }},
        {"unknown member", [](OrderedJson& j) { j["Comment"] = "hello"; }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        SaveProgressAndRestart();
        OrderedJson j = folder.ReadSaveJson();
        edit(j);
        folder.WriteSave(j.dump());  // compact, not the written form: only the values count
        LMF_SaveSystem::LoadProgress();
        EXPECT_FALSE(Warned());
        EXPECT_EQ(live->Coins, 560);
        // The expected record is read from the same edited JSON, so a changed volume or runner
        // must reach the live record and not merely be tolerated.
        SaveData expected;
        expected.ReadFrom(j);
        EXPECT_EQ(*live, expected);
    }
}

TEST_F(LMF_SaveSystemTest, TwoSavesOfTheSameRecordAreIdentical) {
    live->Coins = 42;
    // 0.35 has no exact binary form, so a value that drifted on its way to text would show up as a
    // difference between the two files.
    live->MusicVolume = 0.35f;
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
    const std::string first = folder.ReadSave();
    // By now the record carries the digest of the first save. If that digest were part of the
    // hashed text, the second file would differ.
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
    EXPECT_EQ(folder.ReadSave(), first);
    // SHA-256 gives 32 bytes, written as 64 hexadecimal digits.
    EXPECT_EQ(live->hashOfSaveData.size(), 64u);
    EXPECT_EQ(live->hashOfSaveData, LMF_SaveSystem::HashGenerator(LMF_SaveSystem::SaveObjectJSON()));
}

TEST_F(LMF_SaveSystemTest, DeleteProgressRemovesOnlyTheFile) {
    live->Coins = 5;
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
    LMF_SaveSystem::DeleteProgress();
    EXPECT_FALSE(fs::exists(folder.SavePath()));
    EXPECT_EQ(live->Coins, 5);
    LMF_SaveSystem::DeleteProgress();  // nothing there: silently nothing
    // The log is not cleared in this test, so the successful save must have been silent too, as
    // well as both deletes.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LMF_SaveSystemTest, MenuResetTwiceRecreatesTheDefaultsEachTime) {
    SaveProgressAndRestart();
    // The first round starts from saved progress, the second from a file that already holds the
    // defaults; both must end the same way.
    for (int round = 0; round < 2; ++round) {
        log.lines.clear();
        SaveData::ClearInstance();
        LMF_SaveSystem::DeleteProgress();
        // The new record has to exist before LoadProgress, which writes nothing when there is no
        // live one.
        live = &SaveData::CreateInstance();
        LMF_SaveSystem::LoadProgress();
        EXPECT_EQ(*live, DefaultsWithDigest());
        EXPECT_EQ(folder.ReadSave(), DefaultsWithDigest().ToPrettyJson());
        EXPECT_TRUE(log.Contains(Created()));
    }
}

TEST_F(LMF_SaveSystemTest, AFileThatIsNotASaveObjectIsKeptAsideAndPlayGoesOn) {
    // The list mixes text that does not parse with valid JSON that is not an object, such as the
    // array and null. The last entry passes its length of 4 because it begins with a zero byte,
    // where a plain C string would end at once.
    const std::string contents[] = {
        "",
        "garbage",
        "{\n    \"MusicVolume\": 1.0,\n    \"Coins\": 5",  // torn in the middle
        "[1, 2, 3]",
        "null",
        std::string("\0\xff\xfe{", 4),
    };
    for (const std::string& bytes : contents) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        live = &SaveData::CreateInstance();
        live->Coins = 7;  // whatever was live is replaced by the defaults
        folder.WriteSave(bytes);

        LMF_SaveSystem::LoadProgress();

        EXPECT_EQ(*live, DefaultsWithDigest());
        const auto copies = folder.CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        std::ifstream in(copies[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
        EXPECT_EQ(folder.ReadSave(), DefaultsWithDigest().ToPrettyJson());
        // The created line is expected, not the loaded one: after setting the bytes aside, the
        // load continues as on a first start.
        EXPECT_TRUE(log.Contains(Created()));
        fs::remove(copies[0]);
        log.lines.clear();
    }
}

TEST_F(LMF_SaveSystemTest, AnUnreadableSaveIsKeptAside) {
    // A folder with something in it stands where the file should be, so it cannot be read as a
    // file. Finding the inner file in the copy shows that the folder was moved whole.
    fs::create_directory(folder.SavePath());
    std::ofstream(folder.SavePath() / "inside") << "x";
    LMF_SaveSystem::LoadProgress();
    EXPECT_EQ(*live, DefaultsWithDigest());
    ASSERT_EQ(folder.CorruptCopies().size(), 1u);
    EXPECT_TRUE(fs::exists(folder.CorruptCopies()[0] / "inside"));
    EXPECT_TRUE(fs::is_regular_file(folder.SavePath()));
}

TEST_F(LMF_SaveSystemTest, AFailedSaveKeepsThePreviousFile) {
    live->Coins = 10;
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
    const std::string previous = folder.ReadSave();
    // Folders at every temporary name a write may use make it fail.
    for (int n = 0; n < engine::Files::kTemporaryNameAttempts; ++n)
        fs::create_directory(engine::Files::TemporaryPathFor(folder.SavePath(), n));
    live->Coins = 20;
    EXPECT_FALSE(LMF_SaveSystem::SaveProgress());
    EXPECT_EQ(folder.ReadSave(), previous);
    EXPECT_TRUE(std::any_of(log.lines.begin(), log.lines.end(),
                            [](const auto& l) { return l.level == engine::LogLevel::Error; }));
}

TEST_F(LMF_SaveSystemTest, WithoutALiveRecordNothingIsWritten) {
    SaveData::ClearInstance();
    EXPECT_FALSE(LMF_SaveSystem::SaveProgress());
    // A missing file normally makes LoadProgress write the defaults; without a live record it must
    // leave the folder as it is.
    LMF_SaveSystem::LoadProgress();
    EXPECT_EQ(LMF_SaveSystem::SaveObjectJSON(), "");
    EXPECT_FALSE(fs::exists(folder.SavePath()));
}

}  // namespace
