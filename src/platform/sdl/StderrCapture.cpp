/*
 * Points descriptor 2 at an unlinked temporary file and back again, so output that bypasses the C
 * library's streams is caught too. Both members stay -1 unless the whole redirection succeeds, and
 * the other methods test them.
 */
#include "platform/sdl/StderrCapture.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace marrowby {

namespace {
constexpr size_t MAX_TEXT = 1 << 20;
} // namespace

StderrCapture::StderrCapture() {
    // Text buffered earlier still belongs to the original destination.
    std::fflush(stderr);
    char name[] = "/tmp/marrowby-stderr-XXXXXX";
    const int f = mkstemp(name);
    if (f < 0) return;
    unlink(name); // gone with its last descriptor
    const int saved = dup(STDERR_FILENO);
    if (saved < 0 || dup2(f, STDERR_FILENO) < 0) {
        if (saved >= 0) close(saved);
        close(f);
        return;
    }
    saved_ = saved;
    file_ = f;
}

StderrCapture::~StderrCapture() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    close(file_);
}

std::string StderrCapture::text() const {
    if (file_ < 0) return {};
    std::fflush(stderr);
    std::string out;
    char buf[4096];
    off_t at = 0;
    while (out.size() < MAX_TEXT) {
        // pread leaves alone the file offset that writers to standard error share.
        const ssize_t n = pread(file_, buf, sizeof buf, at);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        at += n;
    }
    if (out.size() > MAX_TEXT) out.resize(MAX_TEXT);
    return out;
}

} // namespace marrowby
