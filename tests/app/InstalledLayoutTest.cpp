// The game as it is installed: `cmake --install` of this build into a scratch prefix (the layout
// the Debian package has under /usr), and the game started from there, away from the build.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ReadText;

/// Runs `command` through the shell with its output in `scratch`/out and `scratch`/err; true on
/// exit status 0.
bool Shell(const std::string& command, const fs::path& scratch) {
    const std::string line = command + " >" + (scratch / "out").string() + " 2>" + (scratch / "err").string() +
                             " </dev/null";
    return std::system(line.c_str()) == 0;
}

/// Starts `executable` headless for 5 frames from `prefix` on a fresh data folder, so that
/// neither "resources" beside the build nor in the working directory can be what is found.
void ExpectStartsAndFindsItsResources(const fs::path& prefix, const fs::path& executable) {
    const fs::path data = prefix / "data";
    const std::string command = "cd " + prefix.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                executable.string() + " --headless --frames 5 --seed 3 --data-dir " + data.string();
    ASSERT_TRUE(Shell(command, prefix)) << ReadText(prefix / "err");
    const std::string err = ReadText(prefix / "err");
    EXPECT_EQ(err.find("misses"), std::string::npos) << err;
    EXPECT_NE(err.find("Headless start finished after 5 frames"), std::string::npos) << err;
}

TEST(InstalledLayoutTest, TheInstalledGameFindsItsResourcesUnderShare) {
    testsupport::TempFolder prefix{"install"};
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/tilechase");
    fs::copy_file(TILECHASE_BINARY, prefix / "bin/tilechase");
    fs::copy(TILECHASE_RESOURCES, prefix / "share/tilechase/resources", fs::copy_options::recursive);
    ExpectStartsAndFindsItsResources(prefix, prefix / "bin/tilechase");
}

class CmakeInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Shell(std::string(TILECHASE_CMAKE) + " --install " + TILECHASE_BUILD_DIR + " --prefix " +
                              (prefix / "usr").string(),
                          prefix))
            << ReadText(prefix / "err");
    }
    /// The text of the gzip file `file`, decompressed.
    std::string Gunzipped(const fs::path& file) const {
        EXPECT_TRUE(Shell("gzip -dc " + file.string(), prefix)) << file << ": " << ReadText(prefix / "err");
        return ReadText(prefix / "out");
    }
    testsupport::TempFolder prefix{"cmake-install"};
    const fs::path usr = prefix / "usr";
};

TEST_F(CmakeInstallTest, TheGameGoesWhereDebianPutsGamesAndStartsFromThere) {
    EXPECT_TRUE(fs::is_regular_file(usr / "games/tilechase"));
    EXPECT_FALSE(fs::exists(usr / "bin")) << "games are not installed with the system's commands";
    // The menu entry starts the command of that name (/usr/games is on a Debian user's PATH).
    EXPECT_NE(ReadText(usr / "share/applications/tilechase.desktop").find("\nExec=tilechase\n"), std::string::npos);
    ExpectStartsAndFindsItsResources(prefix, usr / "games/tilechase");
}

TEST_F(CmakeInstallTest, NoFontIsCopiedTheSystemsIsUsed) {
    ASSERT_TRUE(fs::is_directory(usr / "share/tilechase/resources"));
    for (const auto& entry : fs::recursive_directory_iterator(usr / "share"))
        EXPECT_NE(entry.path().extension(), ".ttf") << entry.path();
}

TEST_F(CmakeInstallTest, TheManualPageIsMadeFromTheHelpWithEverySubcommandAndTheDataFolder) {
    const fs::path page = usr / "share/man/man6/tilechase.6.gz";
    ASSERT_TRUE(fs::is_regular_file(page)) << "no manual page: is help2man installed (scripts/deps)?";
    const std::string roff = Gunzipped(page);
    EXPECT_NE(roff.find(".TH TILECHASE \"6\""), std::string::npos) << roff.substr(0, 300);
    // Every flag of the game's and of each subcommand's --help is on the page, in roff's spelling.
    for (const char* command : {"", "arena ", "simulate "}) {
        const testsupport::Outcome help = testsupport::RunTilechase(std::string(command) + "--help", prefix);
        ASSERT_EQ(help.status, 0) << command;
        const std::regex flag("--[a-z][a-z-]*");
        int flags = 0;
        for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), flag); it != std::sregex_iterator();
             ++it) {
            ++flags;
            const std::string roffFlag = std::regex_replace(it->str(), std::regex("-"), "\\-");
            EXPECT_NE(roff.find(roffFlag), std::string::npos) << command << it->str();
        }
        EXPECT_GT(flags, 3) << command;
    }
    for (const char* text :
         {".SS \"Subcommands:\"", ".SS \"Options of tilechase arena:\"", ".SS \"Options of tilechase simulate:\"",
          ".SH FILES", ".B SavedGame.json", ".B Player.log", ".B sandbox\\-billing.json"})
        EXPECT_NE(roff.find(text), std::string::npos) << text;
}

TEST_F(CmakeInstallTest, TheDocumentsOfAPackageAreInstalled) {
    const fs::path doc = usr / "share/doc/tilechase";
    EXPECT_EQ(ReadText(doc / "copyright")
                  .rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
              0u);
    EXPECT_EQ(Gunzipped(doc / "changelog.gz").rfind("tilechase (", 0), 0u);
    const std::string metainfo = ReadText(usr / "share/metainfo/com.pulsargames.tilechase.metainfo.xml");
    for (const char* text : {"<id>com.pulsargames.tilechase</id>", "<launchable type=\"desktop-id\">tilechase.desktop",
                             "<content_rating type=\"oars-1.1\">", "<release version=", "/images/match.png</image>"})
        EXPECT_NE(metainfo.find(text), std::string::npos) << text;
    EXPECT_TRUE(fs::is_regular_file(usr / "share/icons/hicolor/scalable/apps/tilechase.svg"));
}

}  // namespace
