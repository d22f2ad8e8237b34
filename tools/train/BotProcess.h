// A program of the user's that plays seats over its standard input and output, one line a
// message each way (see docs/bot-protocol.md).
//
// splitCommand turns the command text into a program and its arguments the way a shell splits
// words (blanks separate; '…' keeps everything; "…" keeps everything but \" and \\; a
// backslash outside quotes keeps the next character) but runs no shell: no variables, globs,
// pipes or redirections. A command that needs them says so itself: sh -c '…'.
//
// BotProcess owns the child: its standard input and output are one end of a socket pair (a
// write to a child that has gone is an error, never a SIGPIPE), its standard error is ours.
// The child is always reaped: the destructor closes the pair, gives the child a moment to
// exit and kills it otherwise.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace marrowby {

// The words of a command, or none (and the reason in *error) for an unclosed quote, a
// trailing backslash or no words at all.
std::optional<std::vector<std::string>> splitCommand(std::string_view command,
                                                     std::string* error = nullptr);

class BotProcess {
public:
    // The longest line accepted from the child.
    static constexpr size_t MAX_LINE = 1 << 16;

    // Starts argv[0] (looked up in PATH when it has no slash). None, with the reason, when it
    // cannot be started.
    static std::optional<BotProcess> start(const std::vector<std::string>& argv,
                                           std::string* error);

    BotProcess(BotProcess&& other) noexcept;
    BotProcess& operator=(BotProcess&&) = delete;
    BotProcess(const BotProcess&) = delete;
    ~BotProcess();

    // Writes one line (the newline is added). False, with the reason, when the child has gone.
    bool send(std::string_view line, std::string* error);
    // The next line from the child, waiting at most `timeout`. None, with the reason, when the
    // time runs out, the child closes its output or exits, or the line is too long.
    std::optional<std::string> receive(std::chrono::milliseconds timeout, std::string* error);
    // Closes the child's input, waits up to `grace` for it to exit, kills it if it has not,
    // and reaps it. Returns how it ended ("exited with status 0", "killed by signal 9", ...).
    std::string finish(std::chrono::milliseconds grace);

private:
    BotProcess(pid_t pid, int fd) : pid_(pid), fd_(fd) {}
    // How the child ended once it has ended (after waiting up to `grace`), or "".
    std::string reap(std::chrono::milliseconds grace);

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
    std::string ended_;
};

} // namespace marrowby
