/*
 * Checks the parser for scripts of prepared answers and the queues it fills. Each line holds a
 * verb and usually a value; Parse puts good lines into a queue for their kind and returns a
 * problem for each bad one, and the Take methods remove answers from the front. Bad lines,
 * oversized files and a full queue must leave the answers already queued intact. The last test
 * feeds in damaged text and checks that what reaches the queues is still well formed.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/files/Files.h"
#include "platform/sdk/native/AnswerScript.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace engine::native;

TEST(AnswerScriptTest, EachKindQueuesInItsOwnOrder) {
    testsupport::LogCapture log;
    AnswerScript s;
    // Spaces around words, comments, blank lines and a carriage return before the newline are all
    // tolerated. Eight lines carry an answer, which gives the count checked below.
    const auto problems = s.Parse(
        "# answers for a store run\n"
        "answer Ok\n"
        "purchase approve\n"
        "  answer   Not Now  \n"
        "purchase SLOW   # waits a little\n"
        "review Rate\n"
        "restore error\n"
        "share closed\r\n"
        "notification receive-remote\n"
        "\n",
        "test");
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.queued(), 8u);
    EXPECT_EQ(s.TakeDialogAnswer(DialogKind::Alert), "Ok");
    EXPECT_EQ(s.TakeDialogAnswer(DialogKind::Alert), "Not Now");
    // An empty queue gives no value, even while answers of other kinds are still waiting.
    EXPECT_EQ(s.TakeDialogAnswer(DialogKind::Alert), std::nullopt);
    EXPECT_EQ(s.TakeDialogAnswer(DialogKind::Purchase), "Approve");
    // Purchase outcomes are read without regard to case and come back as the label of the button
    // to press, so SLOW becomes this text. Alert answers keep the text of the script.
    EXPECT_EQ(s.TakeDialogAnswer(DialogKind::Purchase), "Approve slowly");
    EXPECT_EQ(s.TakeDialogAnswer(DialogKind::Review), "Rate");
    EXPECT_EQ(s.TakeRestoreFails(), true);
    EXPECT_EQ(s.TakeShareResult(), ShareResult::Closed);
    EXPECT_EQ(s.TakeNotification(), NotificationSimulation::ReceiveRemote);
    EXPECT_EQ(s.queued(), 0u);
}

TEST(AnswerScriptTest, BadLinesAreRefusedByLineNumberAndTheRestStillCount) {
    testsupport::LogCapture log;
    AnswerScript s;
    // The verb and its space add seven characters to the limit, so the line as a whole is too
    // long.
    const std::string longLine = "answer " + std::string(AnswerScript::kMaxLineLength, 'x');
    const std::string text =
        "answer Ok\n"          // 1
        "purchase maybe\n"     // 2 unknown outcome
        "answer\n"             // 3 no value
        "press PlayButton\n"   // 4 not an answer step
        "restore sometimes\n"  // 5
        "share sent\n"         // 6
        "notification ring\n"  // 7
        "answer Ok\x07\n"      // 8 control character
        + longLine +
        "\n"               // 9 too long
        "answer#Ok\n"      // 10 '#' inside a word: a verb "answer#Ok"
        "refund ../etc\n"  // 11 not a product identifier
        "review Rate\n";   // 12
    const auto problems = s.Parse(text, "test");
    std::vector<int> lines;
    for (const auto& p : problems) lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(s.queued(), 2u);
    // Each problem is also logged once, with the source name and line number in front.
    EXPECT_EQ(log.lines.size(), problems.size());
    EXPECT_NE(log.lines[0].text.find("test:2:"), std::string::npos);
}

TEST(AnswerScriptTest, AnswerVerbsAreKnownForALargerScriptRunner) {
    for (const char* verb : {"answer", "purchase", "restore", "share", "review", "notification", "refund"})
        EXPECT_TRUE(AnswerScript::IsAnswerVerb(verb));
    // Verbs are matched with their exact case, unlike the purchase outcomes.
    for (const char* verb : {"wait", "press", "Answer", ""}) EXPECT_FALSE(AnswerScript::IsAnswerVerb(verb));
}

TEST(AnswerScriptTest, AFileIsReadAndAnOversizedOrMissingOneRefused) {
    testsupport::LogCapture log;
    testsupport::TempFolder folder("answers");
    // The last line has no newline and must still count.
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / "ok.txt", "answer Ok\npurchase decline"));
    AnswerScript s;
    std::vector<AnswerScript::Problem> problems;
    EXPECT_TRUE(s.LoadFile(folder / "ok.txt", &problems));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(s.queued(), 2u);
    // One byte over the limit, the smallest size that must be refused.
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / "big.txt", std::string(AnswerScript::kMaxFileBytes + 1, '#')));
    EXPECT_FALSE(s.LoadFile(folder / "big.txt"));
    EXPECT_FALSE(s.LoadFile(folder / "missing.txt"));
    // The two refused files neither add to the queue nor clear it.
    EXPECT_EQ(s.queued(), 2u);
}

TEST(AnswerScriptTest, TheQueueIsBounded) {
    testsupport::LogCapture log;
    AnswerScript s;
    std::string text;
    for (std::size_t i = 0; i < AnswerScript::kMaxQueued + 5; ++i) text += "share completed\n";
    // Each answer beyond the limit is reported as a problem, and those queued first are kept.
    EXPECT_EQ(s.Parse(text, "test").size(), 5u);
    EXPECT_EQ(s.queued(), AnswerScript::kMaxQueued);
}

/// Random bytes and damaged copies of a good script never crash the parser, every line is
/// either queued or reported, and only well-formed answers reach the queues.
TEST(AnswerScriptTest, DamagedScriptsOnlyQueueWellFormedAnswers) {
    testsupport::LogCapture log;
    const std::string good =
        "answer Ok\npurchase approve\nrestore ok\nshare failed\nreview Not Now\nnotification launch-local\n";
    // A fixed seed gives the same sequence on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(20261224);
    for (int round = 0; round < 2000; ++round) {
        std::string text = good;
        const int damage = 1 + static_cast<int>(random() % 8);
        // The text is still the full script here, so its size is not zero and the remainder is
        // defined.
        for (int d = 0; d < damage; ++d) text[random() % text.size()] = static_cast<char>(random() % 256);
        // Every fourth round drops the script for 0 to 299 purely random bytes, which includes
        // empty input.
        if (round % 4 == 0) {
            text.resize(random() % 300);
            for (char& c : text) c = static_cast<char>(random() % 256);
        }
        AnswerScript s;
        const auto problems = s.Parse(text, "fuzz");
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        // An upper bound and not an equality, because blank lines and comments are neither queued
        // nor reported. The count adds one for the text after the last newline.
        ASSERT_LE(problems.size() + s.queued(), lines) << "round " << round;
        while (auto a = s.TakeDialogAnswer(DialogKind::Alert)) {
            ASSERT_FALSE(a->empty());
            // The cast matters where char is signed: bytes from 0x80 up would be negative and
            // wrongly fail the comparison.
            for (char c : *a) ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t');
        }
        while (auto p = s.TakeDialogAnswer(DialogKind::Purchase)) ASSERT_TRUE(OutcomeFromButton(*p).has_value()) << *p;
    }
}

}  // namespace
