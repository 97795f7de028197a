/*
 * Checks a lock that gives one holder at a time to whoever acquires a given file name, and that
 * tells a refused caller the holder's process id. Acquire returns an object at once in one of
 * three states, and destroying a held one frees the name. One test forks a child to show that the
 * lock also ends when its process is killed.
 */
#include "platform/files/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace {

using engine::FolderLock;

class FolderLockTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp{"lock"};
    const std::filesystem::path file = temp.path() / "Game.lock";
};

TEST_F(FolderLockTest, OneHolderAtATimeAndTheRefusedOneLearnsWho) {
    // The optional lets the test destroy the lock at a chosen point with reset.
    std::optional<FolderLock> first = FolderLock::Acquire(file);
    ASSERT_EQ(first->state(), FolderLock::State::Held) << first->error();
    const FolderLock second = FolderLock::Acquire(file);
    EXPECT_EQ(second.state(), FolderLock::State::Busy);
    // Both attempts come from this process, so a lock that works only between processes would
    // wrongly let the second one through.
    EXPECT_EQ(second.holder(), ::getpid());
    first.reset();
    EXPECT_EQ(FolderLock::Acquire(file).state(), FolderLock::State::Held);
}

TEST_F(FolderLockTest, AMovedLockIsStillHeld) {
    FolderLock first = FolderLock::Acquire(file);
    FolderLock moved = std::move(first);
    EXPECT_EQ(moved.state(), FolderLock::State::Held);
    EXPECT_EQ(FolderLock::Acquire(file).state(), FolderLock::State::Busy);
}

TEST_F(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
    // The child writes to the pipe after its Acquire and the parent blocks on the read, so the
    // parent cannot get to the lock first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const FolderLock lock = FolderLock::Acquire(file);
        const char held = lock.state() == FolderLock::State::Held ? 'y' : 'n';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        // The loop keeps the lock in scope, so its destructor never runs and only the kill can end
        // the hold.
        for (;;) ::pause();
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    const FolderLock whileAlive = FolderLock::Acquire(file);
    EXPECT_EQ(whileAlive.state(), FolderLock::State::Busy);
    EXPECT_EQ(whileAlive.holder(), child);
    ::kill(child, SIGKILL);
    // Waiting makes sure the child is gone before the last Acquire, which could otherwise still
    // find the lock taken.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(FolderLock::Acquire(file).state(), FolderLock::State::Held);
}

TEST_F(FolderLockTest, SomethingOtherThanAFileAtTheNameIsUnavailableNotAWait) {
    // A plain open of a FIFO waits for the other end, which nobody opens here, so a blocking
    // Acquire would hang.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    const FolderLock lock = FolderLock::Acquire(file);
    EXPECT_EQ(lock.state(), FolderLock::State::Unavailable);
    EXPECT_FALSE(lock.error().empty());
    EXPECT_EQ(FolderLock::Acquire(temp.path() / "no-such-folder" / "Game.lock").state(),
              FolderLock::State::Unavailable);
}

}  // namespace
