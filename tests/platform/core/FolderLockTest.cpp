// The data folder's lock: one holder at a time, in this process or another; released when its
// holder goes away, also by a process that dies without cleaning up; and a folder where no lock
// can be taken says why.
#include "platform/core/FolderLock.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace marrowby;
using marrowby::test::TempFolder;

namespace {

// Runs body in a child process and gives its exit status; the child leaves with _exit, so
// nothing of the test's own (destructors, the lock objects) runs there.
int inChild(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int outcomeInChild(const std::filesystem::path& folder) {
    return inChild([&] { return static_cast<int>(FolderLock::Acquire(folder).outcome); });
}

TEST(FolderLock, OneHolderAtATimeInThisProcessOrAnother) {
    TempFolder dir;
    FolderLock::Result first = FolderLock::Acquire(dir.path());
    ASSERT_EQ(first.outcome, FolderLock::Outcome::Held);
    ASSERT_TRUE(first.lock);

    FolderLock::Result second = FolderLock::Acquire(dir.path());
    EXPECT_EQ(second.outcome, FolderLock::Outcome::HeldElsewhere);
    EXPECT_FALSE(second.lock);
    EXPECT_EQ(second.holder, ::getpid());
    EXPECT_EQ(outcomeInChild(dir.path()), static_cast<int>(FolderLock::Outcome::HeldElsewhere));

    first.lock.reset();
    EXPECT_EQ(outcomeInChild(dir.path()), static_cast<int>(FolderLock::Outcome::Held));
    EXPECT_EQ(FolderLock::Acquire(dir.path()).outcome, FolderLock::Outcome::Held);
}

TEST(FolderLock, AProcessKilledWhileHoldingItLeavesTheFolderFree) {
    TempFolder dir;
    // The child takes the lock and dies at once, as a killed game would: no destructor runs.
    const int child = inChild([&] {
        FolderLock::Result r = FolderLock::Acquire(dir.path());
        (void)r.lock.release();
        return static_cast<int>(r.outcome);
    });
    ASSERT_EQ(child, static_cast<int>(FolderLock::Outcome::Held));
    EXPECT_TRUE(std::filesystem::exists(dir / FolderLock::FILE_NAME));
    EXPECT_EQ(FolderLock::Acquire(dir.path()).outcome, FolderLock::Outcome::Held);
}

TEST(FolderLock, AFolderWhereNoLockCanBeTakenSaysWhy) {
    TempFolder dir;
    FolderLock::Result r = FolderLock::Acquire(dir / "missing");
    EXPECT_EQ(r.outcome, FolderLock::Outcome::Failed);
    EXPECT_FALSE(r.lock);
    EXPECT_NE(r.error.find("cannot open"), std::string::npos) << r.error;
}

} // namespace
