// Files under a hostile environment: odd file types, huge files, files this account may not
// open, leftovers of killed writers and two writers on one folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"
#include "support/Unprivileged.h"

namespace fs = std::filesystem;
using engine::Files;
using Status = engine::Files::ReadStatus;

namespace {

class FilesHostileTest : public ::testing::Test {
protected:
    // Writes directly instead of through Files, so the starting state does not depend on the code
    // being tested. The temporary stream closes at the end of the statement, so the text is in the
    // file before the next step.
    static void Plain(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    /// A file of `size` bytes that takes no room on disk.
    static void Sparse(const fs::path& p, off_t size) {
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // Growing a file this way leaves a hole that reads as zeros, so even the 8 GiB case needs
        // no real writing.
        ASSERT_EQ(::ftruncate(fd, size), 0) << std::strerror(errno);
        ::close(fd);
    }
    std::set<std::string> Entries() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }

    testsupport::TempFolder temp{"files-hostile"};
    // Initialised from temp, so it has to stay declared after it: members are built in the order
    // of their declaration.
    const fs::path dir = temp.path();
    testsupport::LogCapture log;
};

/// A listening Unix socket at `path` while it lives.
class SocketAt {
public:
    explicit SocketAt(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address was zeroed and at most size - 1 bytes are copied, so the path stays
        // NUL-terminated. A path too long for the field would be cut short.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // Closing the descriptor does not remove the socket's name from the folder.
    ~SocketAt() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

TEST_F(FilesHostileTest, ReadRefusesWhatIsNotARegularFileAtOnce) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    fs::create_symlink("/dev/null", dir / "link-to-device");
    fs::create_directory(dir / "folder");
    SocketAt socket(dir / "socket");
    ASSERT_TRUE(socket.bound());
    // Opening a FIFO for reading waits for a writer unless told not to: a hang here is the fault.
    for (const char* name : {"fifo", "link-to-fifo", "link-to-device", "folder", "socket"}) {
        SCOPED_TRACE(name);
        // The cap is far above anything here, so a refusal can only be about the kind of file.
        const Files::ReadResult r = Files::Read(dir / name, 1 << 20);
        EXPECT_EQ(r.status, Status::NotRegular);
        EXPECT_EQ(r.content, "");
        EXPECT_EQ(Files::ReadAll(dir / name), std::nullopt);
    }
}

TEST_F(FilesHostileTest, ReadRefusesAFileOverTheCapWithoutReadingIt) {
    struct Case {
        const char* name;
        off_t size;
        std::size_t cap;
        Status expected;
    } const cases[] = {
        {"8 GiB sparse file, 4 MiB cap", off_t{8} << 30, std::size_t{4} << 20, Status::TooLarge},
        {"one byte over", 4097, 4096, Status::TooLarge},
        {"exactly the cap", 4096, 4096, Status::Ok},
        {"empty", 0, 4096, Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses the name "f"; opening with O_TRUNC drops what the previous case left
        // before the new size is set.
        Sparse(dir / "f", c.size);
        const Files::ReadResult r = Files::Read(dir / "f", c.cap);
        EXPECT_EQ(r.status, c.expected);
        // A refused file must hand back no content at all, not the part that fits under the cap.
        EXPECT_EQ(r.content.size(), c.expected == Status::Ok ? static_cast<std::size_t>(c.size) : 0u);
    }
}

TEST_F(FilesHostileTest, ReadTellsAMissingFileFromOneThisAccountMayNotOpen) {
    Plain(dir / "locked", "secret");
    fs::permissions(dir / "locked", fs::perms::none);
    // Without this the other account could be stopped at the folder, and the denial would say
    // nothing about the file.
    fs::permissions(dir, fs::perms::all);  // the folder itself is open to everyone
    EXPECT_EQ(Files::Read(dir / "missing", 100).status, Status::Missing);
    // A missing parent folder counts as a missing file too, not as an error of its own.
    EXPECT_EQ(Files::Read(dir / "missing-folder" / "f", 100).status, Status::Missing);
    const fs::path locked = dir / "locked";
    // The read runs under an unprivileged account because root is not held back by permission
    // bits. Its status comes back as an int, with kDropFailed kept apart for a switch of account
    // that did not work.
    const int seen = testsupport::RunAs(testsupport::kNobody, testsupport::kNobody,
                                        [&] { return static_cast<int>(Files::Read(locked, 100).status); });
    ASSERT_NE(seen, testsupport::kDropFailed) << "could not run as nobody";
    EXPECT_EQ(seen, static_cast<int>(Status::PermissionDenied));
}

TEST_F(FilesHostileTest, WhatIsLeftAtTemporaryNamesNeverBlocksAWrite) {
    // A folder at this process's first temporary name and at the old fixed name.
    fs::create_directories(Files::TemporaryPathFor(dir / "f", 0) / "inside");
    // The inner folder makes both obstacles non-empty, so they cannot be replaced by a rename or
    // removed by a plain rmdir.
    fs::create_directories(dir / "f.tmp" / "inside");
    ASSERT_TRUE(Files::WriteAtomic(dir / "f", "saved"));
    EXPECT_EQ(Files::ReadAll(dir / "f"), "saved");
    EXPECT_TRUE(fs::is_directory(Files::TemporaryPathFor(dir / "f", 0) / "inside")) << "not ours to remove";
    // The three are "f" and the two folders; a fourth entry would be a temporary file the write
    // left behind.
    EXPECT_EQ(Entries().size(), 3u);
}

TEST_F(FilesHostileTest, LeftoversOfWritersThatAreGoneAreRemovedOthersKept) {
    // The child exits at once and is waited for, which gives a process id that no longer belongs
    // to a running process. Until it is waited for it would linger as a zombie and its id would
    // still count as taken.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string own = std::to_string(::getpid()), dead = std::to_string(gone);
    struct Case {
        std::string name;
        bool kept;
    } const cases[] = {
        {"f.tmp-" + dead + "-0", false},  // killed mid-write
        {"f.tmp-" + dead + "-7", false},
        {"f.tmp-" + own + "-3", false},  // an earlier run with our process id
        {"f.tmp-1-0", true},             // process 1 is alive: its write may be under way
        {"f.tmp-" + dead, true},         // not a temporary name of ours
        {"f.tmp-" + dead + "-x", true},
        {"g.tmp-" + dead + "-0", true},  // another file's
    };
    for (const Case& c : cases) Plain(dir / c.name, "half a fi");
    // The write to "f" is what triggers the clean-up, and it concerns only temporary names
    // belonging to "f".
    ASSERT_TRUE(Files::WriteAtomic(dir / "f", "whole"));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
    EXPECT_EQ(Files::ReadAll(dir / "f"), "whole");
}

/// Two processes replace one file over and over while this one reads it: every read sees one
/// whole version, never a torn, mixed or empty file.
TEST_F(FilesHostileTest, TwoWritersOnOneFolderNeverShowATornOrEmptyFile) {
    const fs::path file = dir / "SavedGame.json";
    // The versions differ in length, 50008 and 70008 bytes, and in their last letter, so a cut or
    // mixed file equals neither.
    const std::string versions[] = {std::string(50000, 'a') + "end of a", std::string(70000, 'b') + "end of b"};
    // The file has to exist before the writers start, or the first read could rightly find
    // nothing.
    ASSERT_TRUE(Files::WriteAtomic(file, versions[0]));
    constexpr int kWrites = 400;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            engine::Log::SetStderr(false);
            // A child reports a failed write through its exit code. It leaves by _exit so that it
            // does not run on into the parent's test code.
            for (int i = 0; i < kWrites; ++i)
                if (!Files::WriteAtomic(file, versions[w])) ::_exit(1);
            ::_exit(0);
        }
    }
    // A status of -1 does not read as a normal exit, so a writer whose status was not collected
    // would fail the check at the end.
    int running = 2, reads = 0, statuses[2] = {-1, -1};
    while (running > 0) {
        const std::optional<std::string> seen = Files::ReadAll(file);
        ++reads;
        // An empty optional equals neither version, so a moment in which the file is absent fails
        // here as well.
        ASSERT_TRUE(seen == versions[0] || seen == versions[1])
            << "read " << reads << ": " << (seen ? std::to_string(seen->size()) + " bytes" : "nothing");
        // WNOHANG lets the reading go on while the writers work. A writer that has ended is set to
        // 0 so that it is not waited for again, and the loop stops once both have been collected.
        for (int w = 0; w < 2; ++w)
            if (writers[w] > 0 && ::waitpid(writers[w], &statuses[w], WNOHANG) == writers[w]) writers[w] = 0, --running;
    }
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    EXPECT_EQ(Entries(), std::set<std::string>{"SavedGame.json"}) << "a temporary file was left";
}

/// The entries of `dir` named `name` followed by ".refused-".
int SetAside(const fs::path& dir, const std::string& name) {
    int n = 0;
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // each match adds 1 to the count.
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind(name + ".refused-", 0) == 0;
    return n;
}

TEST_F(FilesHostileTest, OpenForWritingSetsAsideWhatIsNotARegularFileNeverFollowingOrWaiting) {
    const fs::path outside = dir / "outside.txt";
    // The target of one of the links below; its text is checked at the end to show that the write
    // did not go through the link.
    Plain(outside, "not yours");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    fs::create_symlink(outside, dir / "link-to-file");
    fs::create_symlink(dir / "fifo", dir / "link-to-fifo");
    fs::create_symlink("/dev/null", dir / "link-to-device");
    fs::create_directory(dir / "folder");
    SocketAt socket(dir / "socket");
    ASSERT_TRUE(socket.bound());
    // Opening a FIFO for writing waits for a reader unless told not to: a hang here is the fault.
    for (const char* name : {"fifo", "link-to-file", "link-to-fifo", "link-to-device", "folder", "socket"}) {
        SCOPED_TRACE(name);
        // Cleared for each name so that the count below is the one line logged for this name.
        log.lines.clear();
        const int fd = Files::OpenForWriting(dir / name, Files::WriteMode::Append);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "mine", 4), 4);
        ::close(fd);
        // Looks at the name itself without following it, so a link still in place would not pass
        // for the file it points to.
        EXPECT_EQ(fs::symlink_status(dir / name).type(), fs::file_type::regular);
        // Although the mode is Append, only the new text is there: the write went into a fresh
        // file, not onto the old entry.
        EXPECT_EQ(testsupport::ReadText(dir / name), "mine");
        EXPECT_EQ(SetAside(dir, name), 1);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].text.find("set aside as"), std::string::npos) << log.lines[0].text;
    }
    EXPECT_EQ(testsupport::ReadText(outside), "not yours");
}

TEST_F(FilesHostileTest, OpenForWritingTruncatesOrAppendsARegularFileInPlace) {
    for (const auto mode : {Files::WriteMode::Truncate, Files::WriteMode::Append}) {
        // Written anew for each mode, so the second one starts from "old " again and not from the
        // result of the first.
        Plain(dir / "Player.log", "old ");
        const int fd = Files::OpenForWriting(dir / "Player.log", mode);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "new", 3), 3);
        ::close(fd);
        EXPECT_EQ(testsupport::ReadText(dir / "Player.log"), mode == Files::WriteMode::Append ? "old new" : "new");
    }
    // A regular file is used as it stands: nothing is moved aside and nothing is logged in either
    // mode.
    EXPECT_EQ(SetAside(dir, "Player.log"), 0);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
