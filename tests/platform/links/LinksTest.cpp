/*
 * Checks which links may be opened, how they are handed to the opener program, and how a failure
 * gets back to the caller. With launching off, OpenURL only records and logs a link, which the
 * tests of accepted and refused links rely on. The later tests turn launching on with a harmless
 * opener in place of the browser. These settings and the record belong to Links and outlast a
 * test, so the fixture resets them around each one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/links/Links.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Links;

namespace {

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        Links::SetLaunchEnabled(false);
        Links::ClearRecord();
    }
    void TearDown() override {
        // Openers run on their own, so this waits for them before the settings are put back for
        // the next test.
        Links::WaitForOpeners();
        Links::SetLaunchEnabled(false);
        Links::SetOpener("xdg-open");
        Links::ClearRecord();
    }
};

}  // namespace

TEST_F(LinksTest, AcceptsWebAndStoreLinks) {
    const char* accepted[] = {
        "https://play.google.com/store/apps/details?id=com.pulsargames.tilechase",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/path",
        "itms-apps://apps.apple.com/app/id123",
        "market://details?id=com.pulsargames.tilechase",
        "amzn://apps/android?p=com.pulsargames.tilechase",
        "https://example.com/?q=$(id);rm%20-rf",  // shell characters are just characters
    };
    for (const char* url : accepted) {
        SCOPED_TRACE(url);
        // A fresh capture for each link, so the check below cannot be met by an earlier one's
        // line.
        testsupport::LogCapture log;
        EXPECT_TRUE(Links::IsAllowed(url));
        EXPECT_TRUE(Links::OpenURL(url));
        // The link is recorded unchanged: the upper-case scheme is accepted but not rewritten.
        EXPECT_EQ(Links::Opened().back(), url);
        // A headless run shows the link it would have opened in its log.
        EXPECT_TRUE(log.Contains("Links: recorded (launching is off) " + std::string(url)));
    }
    EXPECT_EQ(Links::Opened().size(), std::size(accepted));
}

TEST_F(LinksTest, RefusesEverythingElseWithAWarning) {
    // Besides foreign schemes, this covers web links with no host or no slashes, a store scheme
    // with nothing after it, and spaces or control characters. "--help" could be taken by an
    // opener as an option.
    const char* refused[] = {
        "",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "/usr/bin/xterm",
        "--help",
        "example.com",
        "https://",
        "https:///path",
        "http:example.com",
        "market:",
        "ftp://example.com",
        "https://example.com/a b",
        "https://example.com/\nsecond line",
        "https://example.com/\x7f",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        testsupport::LogCapture log;
        EXPECT_FALSE(Links::IsAllowed(url));
        EXPECT_FALSE(Links::OpenURL(url));
        // Both calls above refuse the link, yet only one line may appear, so just one of them
        // logs.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
        EXPECT_EQ(log.lines[0].text.find('\n'), std::string::npos) << "one log line, whatever the address";
    }
    EXPECT_TRUE(Links::Opened().empty());
}

TEST_F(LinksTest, EncodeComponentKeepsOnlyUnreservedCharacters) {
    // Encoding works byte by byte with upper-case hex: the two UTF-8 bytes c3 a9 become %C3%A9. A
    // space becomes %20 and not a plus sign.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"com.pulsargames.tilechase", "com.pulsargames.tilechase"},
        {"A-Z_a~z.09", "A-Z_a~z.09"},
        {"a&b=c", "a%26b%3Dc"},
        {"x y/z?#", "x%20y%2Fz%3F%23"},
        {"\xc3\xa9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Links::EncodeComponent(c.in), c.out) << c.in;
}

TEST_F(LinksTest, OpenerGetsTheLinkAsItsOneArgumentWithoutAShell) {
    const testsupport::TempFolder temp("links");
    const fs::path folder = temp.path();
    const fs::path opener = folder / "opener";
    {
        // The inner block closes the script before it is run; Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(opener);
        // Writes the argument count, a bar and the first argument to a file beside the script, so
        // a link passed whole gives "1|" and the link.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/received\"\n";
    }
    ::chmod(opener.c_str(), 0755);

    Links::SetOpener(opener.string());
    Links::SetLaunchEnabled(true);
    // Had a shell read this link, either substitution would create a file called pwned. ${IFS}
    // stands in for the space, which would get the link refused.
    const std::string url = "https://example.com/?q=$(touch${IFS}pwned);`touch${IFS}pwned`&x='\"";
    ASSERT_TRUE(Links::OpenURL(url));
    Links::WaitForOpeners();

    std::ifstream in(folder / "received");
    std::stringstream received;
    received << in.rdbuf();
    EXPECT_EQ(received.str(), "1|" + url);
    EXPECT_FALSE(fs::exists(folder / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(LinksTest, MissingOpenerIsReportedAsFailure) {
    Links::SetOpener("/nonexistent/tilechase-opener");
    Links::SetLaunchEnabled(true);
    testsupport::LogCapture log;
    // An opener that cannot be started is known at once, through the return value; one that starts
    // and then fails is covered by the next test.
    EXPECT_FALSE(Links::OpenURL("https://example.com"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
}

TEST_F(LinksTest, AnOpenerThatFindsNothingToOpenTheLinkWithIsReportedOnceItExits) {
    // "false" stands for xdg-open on a desktop without a browser: it starts, then fails.
    struct Case {
        const char* opener;
        int failures;
    };
    for (const Case c : {Case{"false", 1}, Case{"true", 0}}) {
        SCOPED_TRACE(c.opener);
        Links::SetOpener(c.opener);
        Links::SetLaunchEnabled(true);
        int failed = 0;
        // True only means that the opener started. The callback refers to the local counter, so
        // WaitForOpeners has to run before this turn of the loop ends.
        ASSERT_TRUE(Links::OpenURL("https://example.com", [&failed] { ++failed; }));
        EXPECT_EQ(failed, 0) << "not known before the opener has exited";
        Links::WaitForOpeners();
        EXPECT_EQ(failed, c.failures);
        // Poll also deals with finished openers, so it must not report one that has already been
        // handled.
        Links::Poll();
        EXPECT_EQ(failed, c.failures) << "reported once";
    }
}
