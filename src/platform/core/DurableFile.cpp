/*
 * Puts a whole file on disk with plain POSIX calls, throwing a filesystem_error with the errno of
 * the step that failed.
 */
#include "platform/core/DurableFile.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace marrowby {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, int err) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(err, std::generic_category()));
}

} // namespace

void DurableFile::WriteAndSync(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail("cannot open for writing", path, errno);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Kept before close(), which may overwrite errno.
            int err = errno;
            ::close(fd);
            fail("cannot write", path, err);
        }
        // write() may take fewer bytes than offered: with 4 of 10 taken, the next pass offers the
        // remaining 6.
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        fail("cannot flush to disk", path, err);
    }
    if (::close(fd) != 0) fail("cannot close", path, errno);
}

void DurableFile::SyncFolder(const std::filesystem::path& folder) {
    // The parent path of a bare file name is empty, so an empty folder means the current
    // directory.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace marrowby
