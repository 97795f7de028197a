// scripts/check-includes.cmake, the include-direction check every build runs, on small source
// trees of one file each: what it refuses, what it lets through, and that it names the line.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace {

namespace fs = std::filesystem;

// A run that does not exit by itself keeps status -1, so it cannot be taken for 0, the status of
// an accepted tree. `said` holds both output streams, because a script's messages may go to
// either.
struct Verdict {
    int status = -1;
    std::string said;
};

/// Writes `text` to `root`/`file` and runs the check over `root`.
Verdict Check(const testsupport::TempFolder& root, const std::string& file, const std::string& text) {
    const fs::path at = root / file;
    // An ofstream creates a file but no folders, so the parents must exist first.
    fs::create_directories(at.parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // command reads it.
    std::ofstream(at) << text;
    // In CMake's script mode the -D definitions must come before -P, or the script does not see
    // them. The paths go to the shell unquoted and so must hold no spaces. The output file lies in
    // `root` beside src/, and 2>&1 follows the redirection so that errors land in the same file.
    const std::string command = std::string(TILECHASE_CMAKE) + " -DSOURCE_ROOT=" + root.path().string() + " -P " +
                                TILECHASE_INCLUDE_CHECK + " >" + (root / "said").string() + " 2>&1";
    // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as
    // 256. WEXITSTATUS has a meaning only once WIFEXITED is true.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testsupport::ReadText(root / "said")};
}

// One source file and the expected outcome. The path in `file` matters as much as the text, since
// the includer's folder under src/ decides its layer and where a "../" leads.
struct IncludeCase {
    const char* what;
    const char* file;
    const char* text;
    /// Empty when the include is allowed; otherwise what the refusal says.
    const char* refusal;
};

const IncludeCase kCases[] = {
    {"the engine through the game's root", "src/platform/core/Clock.cpp", "#include \"game/GridManager.h\"\n",
     "src/platform/core/Clock.cpp:1: the platform layer may not include the game layer (\"game/GridManager.h\")"},
    {"the engine climbing into the game", "src/platform/core/Clock.cpp",
     "#include <vector>\n\n#include \"../../game/GridManager.h\"\n",
     "src/platform/core/Clock.cpp:3: the platform layer may not include the game layer (\"../../game/GridManager.h\")"},
    {"the engine climbing out of src/", "src/platform/core/Clock.cpp", "#include \"../../../tests/support/X.h\"\n",
     "src/platform/core/Clock.cpp:1: \"../../../tests/support/X.h\" leaves src/ from the platform layer"},
    {"the game reaching the ad layer", "src/game/GridManager.cpp",
     "int kept = 1;  // a line; with [brackets]\n#include \"ads/AdsManager.h\"\n",
     "src/game/GridManager.cpp:2: the game layer may not include the ads layer (\"ads/AdsManager.h\")"},
    {"the game reaching the house ads", "src/game/pieces/Tile.h", "  #  include <house_ads/TovaniAds.h>\n",
     "src/game/pieces/Tile.h:1: the game layer may not include the house_ads layer (\"house_ads/TovaniAds.h\")"},
    {"the framework reaching the house ads", "src/framework/Boot.cpp", "#include \"house_ads/TovaniAds.h\"\n",
     "the framework layer may not include the house_ads layer"},
    {"the framework reaching the assembly", "src/framework/Boot.cpp", "#include \"assembly/GameComponents.h\"\n",
     "the framework layer may not include the assembly layer"},
    {"shared reaching the framework", "src/shared/Utils.cpp", "#include \"framework/SaveData.h\"\n",
     "the shared layer may not include the framework layer"},
    {"the framework's handshake with the game", "src/framework/Menu.cpp", "#include \"game/GameManager.h\"\n", ""},
    {"the game's save record", "src/game/GridManager.cpp", "#include \"framework/SaveData.h\"\n", ""},
    {"the assembly wiring the house ads", "src/assembly/Wiring.cpp", "#include \"house_ads/TovaniAds.h\"\n", ""},
    {"the engine climbing within itself", "src/platform/core/Clock.cpp", "#include \"../math/Vector3.h\"\n", ""},
    {"the engine naming another library", "src/platform/render/Ui.cpp",
     "#include \"imgui.h\"\n#include <box2d/box2d.h>\n#include <string>\n", ""},
};

TEST(IncludeCheck, RefusesEveryIncludeAgainstTheLayerDirectionsAndLetsTheAllowedOnesThrough) {
    for (const IncludeCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps an earlier case's refused file out of the next run.
        testsupport::TempFolder root{"include-check"};
        const Verdict v = Check(root, c.file, c.text);
        // Tests the first character, which is the terminator when the string is empty.
        if (*c.refusal) {
            EXPECT_NE(v.status, 0) << v.said;
            // A substring is enough, so a case may give the whole message with file and line or
            // just the part about the layers.
            EXPECT_NE(v.said.find(c.refusal), std::string::npos) << v.said;
        } else {
            EXPECT_EQ(v.status, 0) << v.said;
        }
    }
}

TEST(IncludeCheck, AFileBesideTheIncluderIsItsOwnLayerEvenWhenNamedLikeAnother) {
    testsupport::TempFolder root{"include-check"};
    // The neighbour has to exist before the check runs. With no such file beside Clock.cpp, an
    // include starting with "game/" counts as the game layer, as the first entry of kCases shows.
    fs::create_directories(root / "src/platform/core/game");
    std::ofstream(root / "src/platform/core/game/Rules.h") << "#pragma once\n";
    EXPECT_EQ(Check(root, "src/platform/core/Clock.cpp", "#include \"game/Rules.h\"\n").status, 0);
}

TEST(IncludeCheck, CountsEveryRefusalAndRefusesATreeWithNoSources) {
    testsupport::TempFolder root{"include-check"};
    // Two bad includes in one file must both be counted, so the check may not stop at the first.
    const Verdict two = Check(root, "src/game/A.cpp", "#include \"ads/A.h\"\n#include \"house_ads/B.h\"\n");
    EXPECT_NE(two.status, 0);
    EXPECT_NE(two.said.find("2 include(s) against the layer directions"), std::string::npos) << two.said;

    // A second folder is needed because the first still holds A.cpp. Here src/ exists but contains
    // just a README, and finding nothing to check has to fail instead of passing as a clean tree.
    testsupport::TempFolder empty{"include-check"};
    const Verdict none = Check(empty, "src/README", "no sources\n");
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.said.find("no sources"), std::string::npos) << none.said;
}

}  // namespace
