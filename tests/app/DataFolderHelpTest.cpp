// `tilechase --help` ends with the files of the data folder (the manual page's FILES section is
// made from it): every file a game leaves there must be on that list.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

/// The names the help lists under "Files in the data folder": each line "  NAME  what it holds".
std::set<std::string> ListedFiles(const std::string& help) {
    std::set<std::string> names;
    std::istringstream in(help);
    std::string line;
    bool inList = false;
    while (std::getline(in, line)) {
        if (line.rfind("Files in the data folder", 0) == 0) inList = true;
        else if (inList && line.rfind("  ", 0) == 0) names.insert(line.substr(2, line.find("  ", 2) - 2));
    }
    return names;
}

bool AllDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

TEST(DataFolderHelpTest, EveryFileAGameLeavesInTheDataFolderIsListedInTheHelp) {
    testsupport::TempFolder temp{"datahelp"};
    const fs::path data = temp / "data";
    const fs::path scripts = fs::path(TILECHASE_RESOURCES).parent_path() / "tests/app/scripts";
    // A start with the ad layer, a store visit with purchases, whole matches of the simulation.
    for (const std::string& run : {std::string("--headless --frames 30 --ad-latency 0.2"),
                                   "--headless --ui-script " + (scripts / "store_buy.ui").string(),
                                   std::string("simulate --matches 1 --jobs 1")}) {
        const testsupport::Outcome outcome = testsupport::RunTilechase(run + " --seed 3 --data-dir " + data.string(),
                                                                       temp);
        ASSERT_EQ(outcome.status, 0) << run << "\n" << outcome.err;
    }
    const testsupport::Outcome help = testsupport::RunTilechase("--help", temp);
    ASSERT_EQ(help.status, 0);
    const std::set<std::string> listed = ListedFiles(help.out);
    ASSERT_FALSE(listed.empty()) << help.out;
    int seen = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        ++seen;
        // The house ads' numbered folders are listed as one entry, "1/, 2/, ...".
        if (entry.is_directory() && AllDigits(name)) EXPECT_TRUE(listed.count("1/, 2/, ...")) << name;
        else EXPECT_TRUE(listed.count(name)) << name << " is left in the data folder but not listed by --help";
    }
    EXPECT_GE(seen, 5) << "the runs above leave the save, the log, the lock and the sandboxes' files";
}

}  // namespace
