// `tilechase simulate --shard K/N`: the shards of a sweep together print exactly the lines of
// the whole run, each match in one shard only; a bad shard is one line and exit status 2.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/Binary.h"
#include "support/TempFolder.h"

namespace {

using testsupport::Outcome;

class SimulateShardTest : public ::testing::Test {
protected:
    Outcome Run(const std::string& args) const { return testsupport::RunTilechase("simulate " + args, temp.path()); }
    /// The match lines a run printed (the summary left out).
    std::vector<std::string> Lines(const std::string& args) const {
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        std::vector<std::string> lines;
        std::istringstream in(o.out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("{\"summary\"", 0) != 0) lines.push_back(line);
        return lines;
    }
    testsupport::TempFolder temp{"shard"};
};

TEST_F(SimulateShardTest, TheShardsOfASweepPrintTheLinesOfTheWholeRunInterleavedByMatch) {
    const std::string sweep = "--custom --side neighbor --runners 3 --matches 7 --seed 300 --jobs 2";
    const std::vector<std::string> whole = Lines(sweep);
    ASSERT_EQ(whole.size(), 7u);
    const int n = 3;
    std::vector<std::vector<std::string>> shards;
    for (int k = 0; k < n; ++k)
        shards.push_back(Lines(sweep + " --shard " + std::to_string(k) + "/" + std::to_string(n)));
    EXPECT_EQ(shards[0].size(), 3u);  // matches 0, 3, 6
    EXPECT_EQ(shards[1].size(), 2u);  // 1, 4
    EXPECT_EQ(shards[2].size(), 2u);  // 2, 5
    for (std::size_t i = 0; i < whole.size(); ++i) {
        const auto& shard = shards[i % n];
        ASSERT_LT(i / n, shard.size());
        EXPECT_EQ(shard[i / n], whole[i]) << "match " << i;
    }
    // More shards than matches: the extra shards play nothing.
    EXPECT_TRUE(Lines("--matches 2 --seed 300 --shard 4/5").empty());
}

TEST_F(SimulateShardTest, AShardThatIsNotKOfNIsOneLineAndExitStatusTwo) {
    for (const char* shard : {"3/3", "1", "/2", "1/", "-1/2", "a/b", "0/0", "1/2/3", "99999999/100000000"}) {
        SCOPED_TRACE(shard);
        const Outcome o = Run(std::string("--matches 1 --shard ") + shard);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("--shard"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    }
}

}  // namespace
