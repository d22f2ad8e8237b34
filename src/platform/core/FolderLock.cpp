#include "platform/core/FolderLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace marrowby {

namespace {

long readHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return 0;
    return std::strtol(buf, nullptr, 10);
}

} // namespace

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder) {
    Result r;
    const std::filesystem::path file = folder / FILE_NAME;
    // O_CLOEXEC: a program the game starts (a browser opened on a store page) must not inherit
    // the hold and keep the folder locked after the game has gone. O_NOFOLLOW: the lock file
    // is ours and never a link to somewhere else.
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        r.error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return r;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            r.outcome = Outcome::HeldElsewhere;
            r.holder = readHolder(fd);
        } else {
            r.error = "cannot lock " + file.string() + ": " + std::strerror(err);
        }
        ::close(fd);
        return r;
    }
    // The holder's process id, for the message a second copy shows; only informative.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    r.outcome = Outcome::Held;
    r.lock.reset(new FolderLock(fd));
    return r;
}

FolderLock::~FolderLock() {
    ::close(fd_);
}

} // namespace marrowby
