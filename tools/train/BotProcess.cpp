/*
 * Runs another program as a child and exchanges text lines with it over one socket pair.
 * splitCommand turns a command line into arguments, start launches them, and send and receive then
 * carry one line at a time. The process id, the socket, the unread bytes and the text saying how
 * the child ended are shared by the methods; an id or socket of -1 means there is nothing left to
 * reap or close. finish ends the exchange, and the destructor calls it too.
 */
#include "train/BotProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace marrowby {

// Splits on blanks with shell-like quoting but expands no variables or wildcards. Quoted and plain
// pieces that touch join into one word: 'a b'c gives a bc.
std::optional<std::vector<std::string>> splitCommand(std::string_view command, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<std::vector<std::string>> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    for (size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        // Set before the quotes are looked at, so '' yields an empty argument rather than none.
        inWord = true;
        if (c == '\\') {
            if (++i == command.size()) return fail("the command ends in a backslash");
            word += command[i];
        } else if (c == '\'') {
            const size_t close = command.find('\'', i + 1);
            if (close == std::string_view::npos) return fail("a ' quote is not closed");
            word.append(command.substr(i + 1, close - i - 1));
            // The loop's own increment then steps past the closing quote.
            i = close;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= command.size()) return fail("a \" quote is not closed");
                if (command[i] == '"') break;
                // Inside double quotes a backslash escapes only a quote or another backslash;
                // before other characters it stays, so "\n" remains two characters.
                if (command[i] == '\\' && i + 1 < command.size() &&
                    (command[i + 1] == '"' || command[i + 1] == '\\'))
                    ++i;
                word += command[i];
            }
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    if (words.empty()) return fail("the command is empty");
    return words;
}

std::optional<BotProcess> BotProcess::start(const std::vector<std::string>& argv,
                                            std::string* error) {
    auto fail = [&](std::string why) -> std::optional<BotProcess> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (argv.empty()) return fail("no program given");
    int pair[2];
    // Close-on-exec keeps both original descriptors out of the child. If it inherited the parent's
    // end, closing that end here would not give the child an end of input.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
        return fail(std::string("cannot make its channel: ") + std::strerror(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's end becomes its standard input and output (dup2 clears close-on-exec).
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The call wants non-const pointers; they point into argv, which must stay unchanged until the
    // spawn returns.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // Looks the program up in PATH and returns the error number itself, which is why the message
    // below uses rc and not errno.
    const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    // The parent also drops its copy of the child's end next, or it would see no end of file once
    // the child exits.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (rc != 0) {
        ::close(pair[0]);
        return fail("cannot start '" + argv[0] + "': " + std::strerror(rc));
    }
    return BotProcess(pid, pair[0]);
}

BotProcess::BotProcess(BotProcess&& other) noexcept
    : pid_(other.pid_), fd_(other.fd_), buffer_(std::move(other.buffer_)),
      ended_(std::move(other.ended_)) {
    // The emptied source must own nothing, or its destructor would close the socket and kill the
    // child that now belongs to the new object.
    other.pid_ = -1;
    other.fd_ = -1;
}

BotProcess::~BotProcess() {
    finish(std::chrono::milliseconds(200));
}

bool BotProcess::send(std::string_view line, std::string* error) {
    std::string out(line);
    out += '\n';
    size_t done = 0;
    while (done < out.size()) {
        if (fd_ < 0) {
            if (error) *error = "its input is closed";
            return false;
        }
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end this process. A short write just advances done, and the loop sends the rest.
        const ssize_t n = ::send(fd_, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (error) *error = std::string("it stopped reading (") + std::strerror(errno) + ")";
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::optional<std::string> BotProcess::receive(std::chrono::milliseconds timeout,
                                               std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // One deadline covers the whole call, so a child that trickles bytes without a newline cannot
    // extend it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // Looks in the buffer first, since one read may bring several lines; the rest waits for
        // later calls, which can return it even after the socket closes.
        const size_t newline = buffer_.find('\n');
        if (newline != std::string::npos) {
            std::string line = buffer_.substr(0, newline);
            buffer_.erase(0, newline + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return line;
        }
        if (buffer_.size() > MAX_LINE)
            return fail("it sent a line longer than " + std::to_string(MAX_LINE) + " bytes");
        if (fd_ < 0) return fail("its output is closed");
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return fail("no answer within " + std::to_string(timeout.count()) + " ms");
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return fail(std::string("cannot wait for it: ") + std::strerror(errno));
        // Goes round again so that the deadline test above reports the timeout.
        if (ready == 0) continue;
        char chunk[4096];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of file often comes just before the exit can be reaped, so a short wait lets the
            // error name the exit status. An unfinished last line is not returned.
            const std::string how = reap(std::chrono::milliseconds(100));
            return fail(how.empty() ? "it closed its output" : "it " + how);
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

// Returns how the child ended, or an empty string if it still runs after the grace period. The
// status is looked at before the clock, so a grace of zero still checks once.
std::string BotProcess::reap(std::chrono::milliseconds grace) {
    if (pid_ < 0) return ended_;
    const auto deadline = std::chrono::steady_clock::now() + grace;
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // Once reaped, the id may be given to another process, so it must not be waited for or
            // signalled again.
            pid_ = -1;
            if (WIFEXITED(status))
                ended_ = "exited with status " + std::to_string(WEXITSTATUS(status));
            else if (WIFSIGNALED(status))
                ended_ = "was killed by signal " + std::to_string(WTERMSIG(status));
            else
                ended_ = "ended";
            return ended_;
        }
        // There is no such child to wait for, for instance because its status was already
        // collected, so how it ended is unknown.
        if (r < 0 && errno != EINTR) {
            pid_ = -1;
            return ended_ = "ended";
        }
        if (std::chrono::steady_clock::now() >= deadline) return "";
        // A short pause between looks; the child normally exits within a few of them.
        timespec pause{0, 2'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

std::string BotProcess::finish(std::chrono::milliseconds grace) {
    // Closing the socket comes first: a child that reads its input sees the end and can exit by
    // itself within the grace period, before SIGKILL is used. A second call finds both fields at
    // -1 and returns the stored text.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (pid_ < 0) return ended_;
    std::string how = reap(grace);
    if (!how.empty()) return how;
    ::kill(pid_, SIGKILL);
    how = reap(std::chrono::milliseconds(5000));
    if (how.empty()) {
        // Unkillable for now: wait for it without a limit rather than leave it unreaped.
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
        how = ended_ = "was killed";
    }
    return how;
}

} // namespace marrowby
