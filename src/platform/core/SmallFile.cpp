#include "platform/core/SmallFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marrowby {

namespace {

SmallFile::Result failed(SmallFile::Status status, std::string error) {
    SmallFile::Result r;
    r.status = status;
    r.error = std::move(error);
    return r;
}

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

SmallFile::Result SmallFile::Read(const std::filesystem::path& path, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading otherwise waits for a writer. The kind of file is
    // then checked on the open descriptor itself, so it cannot change between check and read.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) {
        const int err = errno;
        if (err == ENOENT) return failed(Status::Missing, "no such file");
        return failed(Status::Unreadable, std::strerror(err));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return failed(Status::Unreadable, std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return failed(Status::NotRegular, "not a regular file");
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
        return failed(Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");

    // The size is only a hint (the file may grow while it is read): the cap holds on what is
    // actually read.
    Result r;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(f.fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failed(Status::Unreadable, std::strerror(errno));
        }
        if (n == 0) break;
        if (r.bytes.size() + static_cast<size_t>(n) > maxBytes)
            return failed(Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        r.bytes.append(chunk, static_cast<size_t>(n));
    }
    r.status = Status::Ok;
    return r;
}

} // namespace marrowby
