// The game as `cmake --install` lays it out: <prefix>/bin/tilechase and
// <prefix>/share/tilechase/resources, started from somewhere else.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(InstalledLayoutTest, TheInstalledGameFindsItsResourcesUnderShare) {
    testsupport::TempFolder prefix{"install"};
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/tilechase");
    fs::copy_file(TILECHASE_BINARY, prefix / "bin/tilechase");
    fs::copy(TILECHASE_RESOURCES, prefix / "share/tilechase/resources", fs::copy_options::recursive);
    const fs::path data = prefix / "data";
    // From the temporary folder, so neither "resources" beside the build nor in the working
    // directory can be what is found.
    const std::string command = "cd " + prefix.path().string() + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                (prefix / "bin/tilechase").string() + " --headless --frames 5 --seed 3 --data-dir " +
                                data.string() + " >out 2>err";
    ASSERT_EQ(std::system(command.c_str()), 0) << testsupport::ReadText(prefix / "err");
    const std::string err = testsupport::ReadText(prefix / "err");
    EXPECT_EQ(err.find("misses"), std::string::npos) << err;
    EXPECT_NE(err.find("Headless start finished after 5 frames"), std::string::npos) << err;
}

}  // namespace
