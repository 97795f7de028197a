// The platform log as a reader of Player.log or a terminal meets it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Each case gives a raw message and the text expected in its place. Control characters become
// visible escapes, such as a newline turned into a backslash and an n, while the bytes of a UTF-8
// letter pass unchanged.
TEST(LogTest, ControlCharactersAreWrittenOutSoAMessageStaysOneHarmlessLine) {
    struct Case {
        const char* name;
        std::string message;
        std::string written;
    } const cases[] = {
        {"plain", "Coinweave: Refused creative path \"5/a b\"", "Coinweave: Refused creative path \"5/a b\""},
        {"forged line", "name\n[error] forged", "name\\n[error] forged"},
        {"carriage return", "a\rb", "a\\rb"},
        {"tab", "a\tb", "a\\tb"},
        {"terminal escape", "\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {"NUL", std::string("cut\0here", 8), "cut\\x00here"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"UTF-8 kept", "caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the count of one line covers this message alone.
        testsupport::LogCapture log;
        engine::Log::Warning(c.message);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, c.written);
    }
}

TEST(LogTest, TheLogFileIsNeverOpenedThroughALinkAndHoldsEscapedLines) {
    testsupport::TempFolder temp{"log"};
    const fs::path outside = temp.path() / "outside.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // link is made.
    std::ofstream(outside) << "not yours";
    const fs::path file = temp.path() / "Player.log";
    fs::create_symlink(outside, file);
    {
        testsupport::LogCapture log;
        ASSERT_TRUE(engine::Log::OpenFile(file));
        // The explicit length of 32 keeps the NUL and the four letters after it, which a plain C
        // string would cut off.
        engine::Log::Info(std::string("from outside\n[error] forged\0tail", 32));
        engine::Log::CloseFile();
    }
    EXPECT_EQ(testsupport::ReadText(outside), "not yours");
    // Opening succeeded although the path was a link: a regular file now stands in its place, and
    // the link's target kept its text.
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(testsupport::ReadText(file), "[info] from outside\\n[error] forged\\x00tail\n");
}

}  // namespace
