/*
 * Checks that integer preferences are kept as one JSON object in prefs.json inside the
 * application's data folder, and what happens when that file is missing, damaged or cannot be
 * written. The fixture points the application at a temporary folder and makes the preferences
 * forget what they hold. Tests then either set values and reload, as a restart would, or plant a
 * file and watch the first read. The preferences are static and shared by all tests, and a file is
 * read at the first access after Reload, so a file must be planted before that access and a log
 * capture started before it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/json/JsonFields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// Read as binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream closes on return, so the whole text is in the file before the caller reloads.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

/// A fresh persistent data folder per test; the preferences are re-read from it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { UseFolder(folder_); }
    // Drops the values held in memory, which would otherwise be there for the next test.
    void TearDown() override { PlayerPrefs::Reload(); }
    void UseFolder(const fs::path& folder) {
        engine::Application::SetPersistentDataPath(folder);
        PlayerPrefs::Reload();
    }
    fs::path File() const { return folder_ / "prefs.json"; }

    // Must be declared before folder_, which is initialised from it; members are built in the
    // order of their declaration.
    testsupport::TempFolder temp_{"prefs"};
    const fs::path folder_ = temp_.path();
};

}  // namespace

TEST_F(PlayerPrefsTest, MissingFileReadsDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("ConsentGiven"));
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 2), 2);
    EXPECT_FALSE(fs::exists(File())) << "reading must not create the file";
}

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    PlayerPrefs::SetInt("ConsentGiven", 1);
    PlayerPrefs::SetInt("Negative", -7);
    PlayerPrefs::SetInt("ConsentGiven", 2);  // replaces
    // Save is not called before this, so the values come back only if each SetInt has already
    // written the file.
    PlayerPrefs::Reload();                   // as a new process would
    EXPECT_TRUE(PlayerPrefs::HasKey("ConsentGiven"));
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 0), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Negative", 0), -7);

    const auto j = engine::Json::parse(ReadText(File()));
    EXPECT_EQ(j, (engine::Json{{"ConsentGiven", 2}, {"Negative", -7}}));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllArePersisted) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that does not exist must do no harm to the others.
    PlayerPrefs::DeleteKey("never stored");
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b", 0), 2);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // The file remains as an empty object and is not removed.
    EXPECT_EQ(engine::Json::parse(ReadText(File())), engine::Json::object());
}

TEST_F(PlayerPrefsTest, UnreadableFileStartsEmptyWithAWarning) {
    // These are an empty file, an object cut off before its brace, valid JSON of the wrong kind,
    // and bytes that are not text.
    const char* cases[] = {"", "{\"ConsentGiven\": 1", "[1, 2]", "\"text\"", "42", "\x01\xff\xfe garbage"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        WriteText(File(), text);
        PlayerPrefs::Reload();
        // Starting the capture after Reload still catches the warning, because the file is read at
        // the HasKey call below.
        testsupport::LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("ConsentGiven"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);

        PlayerPrefs::SetInt("ConsentGiven", 0);  // the next change replaces the bad file
        EXPECT_EQ(engine::Json::parse(ReadText(File())), (engine::Json{{"ConsentGiven", 0}}));
    }
}

TEST_F(PlayerPrefsTest, MembersThatAreNotIntegersAreSkipped) {
    // 3.0 counts as an integer since nothing is lost, while 3000000000 is beyond the largest
    // 32-bit int, 2147483647. The last key has a NUL inside it and begins like the valid "kept".
    WriteText(File(), R"({"kept": 5, "whole": 3.0, "text": "1", "fraction": 1.5, "big": 3000000000,
                         "flag": true, "list": [1], "null": null, "kept\u0000x": "no"})");
    testsupport::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("kept", 0), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("whole", 0), 3);
    for (const char* key : {"text", "fraction", "big", "flag", "list", "null"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(PlayerPrefs::HasKey(key));
        EXPECT_EQ(PlayerPrefs::GetInt(key, -1), -1);
    }
    // The length is given explicitly; without it the string would end at the NUL and become
    // "kept", which does exist.
    EXPECT_FALSE(PlayerPrefs::HasKey(std::string("kept\0x", 6)));
    // One warning for each of the six keys in the loop and one for the key with the NUL. Looking
    // the keys up twice adds none, so the warnings belong to loading.
    EXPECT_EQ(log.lines.size(), 7u);
}

TEST_F(PlayerPrefsTest, FollowsAChangeOfDataFolder) {
    PlayerPrefs::SetInt("ConsentGiven", 1);
    const fs::path other = folder_ / "other";
    fs::create_directories(other);
    WriteText(other / "prefs.json", R"({"ConsentGiven": 0})");
    // There is no Reload here: the change of path alone has to make the next read use the other
    // file. Its stored 0 differs from the fallback 2, so a missed read would show.
    engine::Application::SetPersistentDataPath(other);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 2), 0);
    engine::Application::SetPersistentDataPath(folder_);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 2), 1);
}

TEST_F(PlayerPrefsTest, FileIsReplacedNotRewrittenInPlace) {
    PlayerPrefs::SetInt("a", 1);
    // A second name for the old file: an in-place write would change it too, a rename does not.
    const fs::path old = folder_ / "old-link";
    // Both names lead to the same data on disk. Once a new file is renamed over prefs.json, this
    // link still leads to the old data with a = 1.
    fs::create_hard_link(File(), old);
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(engine::Json::parse(ReadText(old)), (engine::Json{{"a", 1}}));
    EXPECT_EQ(engine::Json::parse(ReadText(File())), (engine::Json{{"a", 2}}));
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(PlayerPrefsTest, FailedWriteIsReportedAndKeepsTheValueInMemory) {
    const fs::path blocker = folder_ / "not-a-folder";
    WriteText(blocker, "x");
    // Creating the folder has to fail whatever rights the test runs with, because its parent is a
    // regular file.
    UseFolder(blocker / "data");  // a folder inside a regular file cannot exist
    testsupport::LogCapture log;
    PlayerPrefs::SetInt("a", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("a", 0), 3);
    EXPECT_FALSE(PlayerPrefs::Save());
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().level, engine::LogLevel::Warning);
}

TEST_F(PlayerPrefsTest, AFileThatCannotBePreferencesIsNeverWaitedOnNorReadWhole) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
    } const cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"sparse file one byte over the cap",
         [](const fs::path& p) {
             // The front of the file is a valid object, and resizing fills the rest with zero
             // bytes. A reader that looked only at the beginning would find the key.
             WriteText(p, "{\"ConsentGiven\": 1}");
             fs::resize_file(p, PlayerPrefs::kMaxFileBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // mkfifo fails if the name is taken, and the previous pass leaves a real file there.
        // Removing a file that does not exist is no error.
        fs::remove(File());
        c.plant(File());
        PlayerPrefs::Reload();
        testsupport::LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("ConsentGiven"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
        EXPECT_NE(log.lines[0].text.find(File().string()), std::string::npos) << log.lines[0].text;

        PlayerPrefs::SetInt("ConsentGiven", 2);  // the next change replaces it with a real file
        EXPECT_EQ(engine::Json::parse(ReadText(File())), (engine::Json{{"ConsentGiven", 2}}));
    }
}

TEST_F(PlayerPrefsTest, WithoutADataFolderValuesLiveInMemoryOnly) {
    testsupport::TempFolder cwd("prefs-cwd");
    const fs::path previous = fs::current_path();
    // Moves into an empty folder, so that a file written to a relative path would be found by the
    // check at the end.
    fs::current_path(cwd.path());
    UseFolder("");
    testsupport::LogCapture log;
    PlayerPrefs::SetInt("ConsentGiven", 1);
    const bool saved = PlayerPrefs::Save();
    // Restored before any expectation and before the temporary folder is deleted, since the
    // working directory belongs to the whole process.
    fs::current_path(previous);
    EXPECT_FALSE(saved);
    EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 0), 1);
    EXPECT_TRUE(fs::is_empty(cwd.path())) << "written relative to the working directory";
}
