/*
 * Starts other programs with posix_spawn and waits for them with time limits. runProcess and
 * ServerProcess::signalAndWait share waitFor, which turns the way a child ended into one number.
 * ServerProcess::start() connects the server's stdout to a pipe and its stderr to a file, leaves a
 * detached watcher behind, and reads the pipe until the first line has given both ports. The pid,
 * pipe and file then belong to the object, and its destructor releases them.
 */
#include "Processes.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

extern char** environ;

namespace marrowby::test {

namespace {

// The pointers borrow the strings' own memory, so args must outlive the result and stay unchanged.
// The closing null is how the spawn calls find the end of the list.
std::vector<char*> argv(const std::vector<std::string>& args) {
    std::vector<char*> v;
    for (const auto& a : args) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

// Waits for pid to end, at most waitMs; its exit status as runProcess reports it.
int waitFor(pid_t pid, int waitMs) {
    // The child's end is waited on through its process descriptor.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // A process descriptor becomes readable when its process ends, which lets poll put a time
    // limit on a wait that waitpid alone would not have.
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        const int ready = ::poll(&p, 1, waitMs);
        ::close(pidfd);
        // On a timeout the child is still running and not yet collected, so a caller may wait for
        // the same pid again, as signalAndWait does.
        if (ready <= 0) return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // An exit with 3 gives 3; a death by SIGKILL, signal 9, gives 128 + 9 = 137, as a shell
    // reports it.
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

int runProcess(const std::vector<std::string>& args, const std::string& logFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // This must follow the opening of descriptor 1: stderr then shares the log and its write
    // position, so the two streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A program that tries to read input gets end of file at once instead of waiting for a
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    auto v = argv(args);
    const int rc = posix_spawnp(&pid, v[0], &actions, nullptr, v.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself and leaves errno out of it, so anything but 0
    // means that no child exists.
    if (rc != 0) return -1;
    return waitFor(pid, 120000);
}

void spawnDetached(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int fd : {0, 1, 2}) {
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_RDWR, 0);
    }
    pid_t pid = -1;
    auto v = argv(args);
    // The pid is not kept, as nobody here waits for this child: the watchers started this way run
    // until this process is gone.
    posix_spawnp(&pid, v[0], &actions, nullptr, v.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
}

int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The socket
    // is closed again, so the number is only known to be free at that moment.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    ::close(fd);
    return bound ? ntohs(addr.sin_port) : 0;
}

ServerProcess::~ServerProcess() {
    // pid_ is positive only while a started server has not been waited for, so one already ended
    // through signalAndWait is not signalled again.
    if (pid_ > 0) signalAndWait(SIGKILL);
    if (out_ >= 0) ::close(out_);
    if (!errFile_.empty()) std::remove(errFile_.c_str());
}

bool ServerProcess::start() {
    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of other children. The copy that dup2 puts on the
    // server's descriptor 1 does not carry the flag and stays open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        problem_ = "no pipe";
        return false;
    }
    char tmpl[] = "/tmp/marrowby-server-err-XXXXXX";
    const int errFd = mkstemp(tmpl);
    ::close(errFd);
    errFile_ = tmpl;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    // A file, unlike a pipe, cannot fill up and block the server, and errors() can read it at any
    // time.
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_TRUNC, 0644);
    auto v = argv(args_);
    // Unlike runProcess this does not search PATH, so args_[0] must be a path to the program.
    const int rc = posix_spawn(&pid_, v[0], &actions, nullptr, v.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // With this process's write end closed, the server's exit shows up as end of file in the loop
    // below.
    out_ = pipeFds[0];
    if (rc != 0) {
        // The destructor and signalAndWait take a positive pid for a live server, so a failed
        // spawn must not leave a number here.
        pid_ = -1;
        problem_ = "cannot run " + args_[0];
        return false;
    }
    // Should this process die without its destructors, the server goes with it (the watcher
    // makes sure the number still names that server before it kills).
    const std::string server = std::to_string(pid_);
    spawnDetached({"/bin/sh", "-c",
                   "while kill -0 " + std::to_string(getpid()) +
                       " 2>/dev/null; do sleep 1; done; " + "grep -q marrowby-server /proc/" +
                       server + "/cmdline 2>/dev/null && kill -9 " + server});
    // The first line names the ports.
    std::string line;
    // One deadline for the whole line: the time left is worked out anew each round, so output that
    // trickles in does not extend the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        pollfd p{out_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[512];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) break;
        line.append(buf, static_cast<size_t>(n));
    }
    // "marrowby-server: game port N, survey port M, ..."
    auto number = [&](std::string_view after) {
        // For "game port 4000, survey port 4001" the search for "game port " lands just before
        // 4000, and atoi stops at the comma. A missing text gives 0, which counts as failure
        // below.
        const size_t at = line.find(after);
        if (at == std::string::npos) return 0;
        return std::atoi(line.c_str() + at + after.size());
    };
    gamePort_ = number("game port ");
    surveyPort_ = number("survey port ");
    // The server may still be running here; its pid is kept so that the destructor ends it.
    if (gamePort_ <= 0 || surveyPort_ <= 0) {
        problem_ = "no ports line; stderr: " + errors();
        return false;
    }
    return true;
}

int ServerProcess::signalAndWait(int signal) {
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    const int status = waitFor(pid_, 30000);
    // A server that ignores the signal is killed and collected, but the caller still gets -1 and
    // can tell that it did not stop by itself.
    if (status == -1) {
        ::kill(pid_, SIGKILL);
        waitFor(pid_, 10000);
    }
    // The system may give the number to another process once this one is collected, so it must not
    // be used again.
    pid_ = -1;
    return status;
}

std::string ServerProcess::errors() const {
    std::ifstream in(errFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace marrowby::test
