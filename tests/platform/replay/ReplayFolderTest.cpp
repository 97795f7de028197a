// The window's replays/ folder keeps the newest replays and nothing else is touched.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/replay/ReplayFolder.h"
#include "support/TempFolder.h"

namespace {

std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

TEST(ReplayFolder, KeepsTheNewestReplaysByNameAndLeavesOtherFilesAlone) {
    testsupport::TempFolder temp{"replay-folder"};
    // Seven matches over two sessions, a note of the player's and a folder named like a replay.
    for (const char* name : {"match-20261224-090000-0001.tcreplay", "match-20261224-090000-0002.tcreplay",
                             "match-20261225-101500-0001.tcreplay", "match-20261225-101500-0002.tcreplay",
                             "match-20261225-101500-0003.tcreplay", "match-20261225-101500-0004.tcreplay",
                             "match-20261225-101500-0005.tcreplay", "notes.txt"})
        std::ofstream(temp / name) << "x";
    std::filesystem::create_directory(temp / "match-00000000-000000-0000.tcreplay");
    engine::ReplayFolder::KeepNewest(temp.path(), 5);
    EXPECT_EQ(Names(temp.path()),
              (std::set<std::string>{"match-20261225-101500-0001.tcreplay", "match-20261225-101500-0002.tcreplay",
                                     "match-20261225-101500-0003.tcreplay", "match-20261225-101500-0004.tcreplay",
                                     "match-20261225-101500-0005.tcreplay", "notes.txt",
                                     "match-00000000-000000-0000.tcreplay"}));
    // Fewer than five: nothing goes.
    engine::ReplayFolder::KeepNewest(temp.path(), 5);
    EXPECT_EQ(Names(temp.path()).size(), 7u);
}

}  // namespace
